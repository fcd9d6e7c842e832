import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A button drawn alike with and without a GPU (Material's own needs one for its surface): corners
// of radius 10, the theme's secondary colour when `selected`, a quiet surface otherwise, and a
// frame while it has the keyboard focus.
Button {
    id: control

    property bool selected: false
    property color selectedColor: control.Material.accentColor
    property color idleColor: control.Material.theme === Material.Dark ? "#616161" : "#e0e0e0"
    property color textColor: control.selected ? "white" : control.Material.foreground

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: 10
        color: {
            const surface = control.selected ? control.selectedColor : control.idleColor
            return control.down ? Qt.darker(surface, 1.2) : surface
        }
        border.width: control.visualFocus ? 2 : 0
        border.color: control.Material.foreground
    }
}
