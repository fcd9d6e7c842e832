import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The data card: query and contact times, plug and charging state. Every text comes from
// `presenter` (CardDatenanzeige).
CardPane {
    id: card

    property QtObject presenter

    objectName: "cardDatenanzeige"

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 6

        Label {
            objectName: "cardDatenanzeige.title"
            text: card.presenter ? card.presenter.title : ""
            font.bold: true
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }

        Repeater {
            model: card.presenter ? card.presenter.rows : []

            // Two texts make a label-value row, three a row of even thirds.
            Loader {
                id: zeile

                required property var modelData
                property Component zweiTexte: ZeileAnzeigen { row: zeile.modelData }
                property Component dreiTexte: ZeileAnzeigen3 { row: zeile.modelData }

                sourceComponent: zeile.modelData.texts.length === 3 ? dreiTexte : zweiTexte
                Layout.fillWidth: true
            }
        }
    }
}
