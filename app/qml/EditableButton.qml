import QtQuick
import QtQuick.Controls

// A choice button whose label is edited by a long press; on the desktop also by a right click,
// F2 or the menu key.
ChoiceButton {
    id: control

    signal editRequested()

    onPressAndHold: control.editRequested()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_F2 || event.key === Qt.Key_Menu) {
            control.editRequested()
            event.accepted = true
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: control.editRequested()
    }
}
