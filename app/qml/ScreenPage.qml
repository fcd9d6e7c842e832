import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Voltaro

// A screen opened through a route: a title bar with a back button. Back (the button or Escape)
// first lets the screen finish (`leaving`), then closes it; its opener gets `result`. A screen
// that must finish work before it may go (`closesItself`) calls close() when it is done.
Page {
    id: page

    property string route
    property var result
    property bool closesItself: false
    // Controls at the end of the title bar.
    property alias actions: actionRow.data

    signal leaving()

    function close() {
        page.StackView.view.pop()
    }

    function goBack() {
        page.leaving()
        if (!page.closesItself)
            page.close()
    }

    title: ""

    header: ToolBar {
        // Flat: the shadow needs a GPU renderer, and the bar must look alike everywhere.
        Material.elevation: 0
        ToolButton {
            id: back
            objectName: "backButton"
            text: "\u2190"
            onClicked: page.goBack()
        }
        Label {
            objectName: "screenTitle"
            text: page.title
            anchors.left: back.right
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 20
        }
        Row {
            id: actionRow

            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
        }
    }

    Keys.onEscapePressed: page.goBack()
    StackView.onRemoved: AppShell.routeClosed(route, result)
}
