import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The frame of every card on the home screen: a raised surface with rounded corners and a thin
// outline, drawn alike with and without a GPU (Material's shadow needs one).
Pane {
    padding: 12
    Material.elevation: 0
    background: Rectangle {
        radius: 8
        color: parent.Material.theme === Material.Dark ? parent.Material.dialogColor : "white"
        border.color: parent.Material.dividerColor
    }
}
