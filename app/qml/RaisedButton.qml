import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The raised button of both themes: corners of radius 10 and white text.
Button {
    id: control
    highlighted: true
    contentItem: Text {
        text: control.text
        font: control.font
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        implicitWidth: 88
        implicitHeight: 40
        radius: 10
        color: control.down ? Qt.darker(control.Material.accentColor, 1.2) : control.Material.accentColor
    }
}
