import QtQuick
import Voltaro

// The server-contact pause: the server-contact card, centred; each change saves itself.
ScreenPage {
    id: page

    objectName: "formUnterbrechung"

    CardDaciaServerAbfrage {
        anchors.centerIn: parent
        width: Math.min(page.width - 32, 560)
    }
}
