import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voltaro

// The route to the car: a tile map with the user's and the car's position. Pushed on top of the
// home screen; leaving it stores the route flag.
Page {
    id: page
    objectName: "osmCarMapScreen"

    OsmCarMapState {
        id: mapState
    }

    function goBack() {
        if (page.StackView.status !== StackView.Active)
            return
        mapState.close()
        page.StackView.view.pop()
    }

    Shortcut {
        sequences: [StandardKey.Cancel, StandardKey.Back]
        onActivated: page.goBack()
    }

    header: ToolBar {
        // Flat: the shadow needs a GPU renderer, and the bar must look alike everywhere.
        Material.elevation: 0
        RowLayout {
            anchors.fill: parent

            ToolButton {
                id: backButton
                objectName: "mapBackButton"
                onClicked: page.goBack()

                contentItem: Canvas {
                    id: backArrow
                    implicitWidth: 24
                    implicitHeight: 24
                    readonly property color color: backButton.icon.color
                    onColorChanged: requestPaint()
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.reset()
                        ctx.strokeStyle = color
                        ctx.lineWidth = 2
                        ctx.lineCap = "round"
                        ctx.lineJoin = "round"
                        ctx.beginPath()
                        ctx.moveTo(width * 0.8, height / 2)
                        ctx.lineTo(width * 0.2, height / 2)
                        ctx.moveTo(width * 0.45, height * 0.25)
                        ctx.lineTo(width * 0.2, height / 2)
                        ctx.lineTo(width * 0.45, height * 0.75)
                        ctx.stroke()
                    }
                }
            }

            Label {
                objectName: "mapTitle"
                Layout.fillWidth: true
                text: Sp.routeZumAuto
                font.pixelSize: 20
                elide: Label.ElideRight
                verticalAlignment: Qt.AlignVCenter
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: mapState.positioned
        sourceComponent: TileMapView {
            carLatitude: mapState.carLatitude
            carLongitude: mapState.carLongitude
            userLatitude: mapState.userLatitude
            userLongitude: mapState.userLongitude
        }
    }

    Label {
        anchors.centerIn: parent
        visible: !mapState.positioned
        text: Sp.standortWirdAbgerufen
    }
}
