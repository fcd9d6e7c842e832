import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voltaro

// The home screen: car selector and main menu in the title bar, the shown car's cards below,
// pull-to-refresh and a refresh button.
Page {
    id: page
    objectName: "myHomePage"
    required property StackView stack

    header: ToolBar {
        // Flat: the shadow needs a GPU renderer, and the bar must look alike everywhere.
        Material.elevation: 0
        RowLayout {
            anchors.fill: parent
            spacing: 8
            AutoProfileDropdown {
                dropdown: HomePageState.dropdown
                Layout.preferredWidth: page.width * 3 / 5
                Layout.leftMargin: 8
            }
            Label {
                text: ""
                Layout.fillWidth: true
            }
            MainAppMenu {
                menu: HomePageState.menu
            }
        }
    }

    Flickable {
        id: body
        objectName: "homeBody"
        anchors.fill: parent
        contentWidth: width
        contentHeight: cards.implicitHeight + 96
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}

        // Pulling the cards down past this distance refreshes the shown car.
        readonly property real pullDistance: 80
        onDragEnded: {
            if (contentY < -pullDistance && !HomePageState.refreshing)
                HomePageState.refreshData()
        }

        BusyIndicator {
            objectName: "pullIndicator"
            anchors.horizontalCenter: parent.horizontalCenter
            y: -height
            running: HomePageState.refreshing || body.contentY < -body.pullDistance
            visible: running
        }

        ColumnLayout {
            id: cards
            width: Math.min(body.width - 32, 760)
            x: (body.width - width) / 2
            y: 16
            spacing: 12

            CardDatenanzeige {
                presenter: HomePageState.datenanzeige
                Layout.fillWidth: true
            }
            CardAkkuanzeige {
                presenter: HomePageState.akkuanzeige
                Layout.fillWidth: true
            }
            CardLadenProgrammieren {
                presenter: HomePageState.ladenProgrammieren
                Layout.fillWidth: true
            }
            KlimaStarten {
                presenter: HomePageState.klimaStarten
                Layout.fillWidth: true
            }
            CardStatistik {
                presenter: HomePageState.statistik
                Layout.fillWidth: true
            }
            CardOsm {
                presenter: HomePageState.osm
                Layout.fillWidth: true
                onOpenMap: page.stack.push(Qt.resolvedUrl("OsmCarMapScreen.qml"))
            }
            CardPane {
                objectName: "emptyCard"
                Layout.fillWidth: true
            }
        }
    }

    RoundButton {
        objectName: "refreshButton"
        text: "\u21bb"
        font.pixelSize: 24
        highlighted: true
        Material.elevation: 0
        width: 56
        height: 56
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        onClicked: HomePageState.refreshData()
    }

    Component.onCompleted: HomePageState.initState()
}
