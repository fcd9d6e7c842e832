import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voltaro

// The battery card: level bar, time to full and to the charge limit, range and mileage. Every
// text comes from `presenter` (CardAkkuanzeige).
CardPane {
    id: card

    property CardAkkuanzeigePresenter presenter

    objectName: "cardAkkuanzeige"

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 6

        Label {
            id: title

            objectName: "cardAkkuanzeige.title"
            text: card.presenter ? card.presenter.title : ""
            font.bold: true
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }

        // The charge level: blue up to the level, red for the rest.
        Rectangle {
            id: bar

            color: Material.color(Material.Red)
            Layout.fillWidth: true
            Layout.preferredHeight: 50

            Rectangle {
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: bar.width * (card.presenter ? card.presenter.batteryLevel : 0) / 100
                color: Material.color(Material.Blue)
            }

            Label {
                objectName: "akku.level"
                anchors.centerIn: parent
                text: card.presenter ? card.presenter.levelText : ""
                color: "white"
                font.bold: true
                // The title's resolved size, whether the theme sets pixels or points.
                font.pixelSize: Math.round(title.fontInfo.pixelSize * 1.5)
            }
        }

        CardRows {
            model: card.presenter ? card.presenter.rows : []
        }
    }
}
