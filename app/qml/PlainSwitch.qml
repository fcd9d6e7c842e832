import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A switch drawn alike with and without a GPU (Material's handle needs one for its shadow): a
// track in the theme's secondary colour when on, a white knob with an outline, and a frame while
// it has the keyboard focus.
Switch {
    id: control

    indicator: Rectangle {
        implicitWidth: 40
        implicitHeight: 22
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: height / 2
        color: control.checked ? control.Material.accentColor
                               : control.Material.theme === Material.Dark ? "#757575" : "#bdbdbd"
        border.width: control.visualFocus ? 2 : 0
        border.color: control.Material.foreground

        Rectangle {
            x: control.checked ? parent.width - width - 3 : 3
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            radius: 8
            color: "white"
            border.color: control.Material.dividerColor
        }
    }
}
