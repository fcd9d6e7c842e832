import QtQuick
import Voltaro

// A screen still to come: its title bar and nothing else.
ScreenPage {
    objectName: "pendingScreen"
}
