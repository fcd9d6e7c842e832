import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Voltaro

// A screen still to come: its title bar and nothing else.
Page {
    id: page
    objectName: "pendingScreen"
    property string route
    title: ""

    header: ToolBar {
        // Flat: the shadow needs a GPU renderer, and the bar must look alike everywhere.
        Material.elevation: 0
        ToolButton {
            id: back
            objectName: "backButton"
            text: "\u2190"
            onClicked: page.StackView.view.pop()
        }
        Label {
            objectName: "screenTitle"
            text: page.title
            anchors.left: back.right
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 20
        }
    }

    Keys.onEscapePressed: page.StackView.view.pop()
    StackView.onRemoved: AppShell.routeClosed(route)
}
