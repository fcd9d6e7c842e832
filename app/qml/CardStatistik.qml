import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The statistics card: consumption since the last charge. Every text comes from `presenter`
// (CardStatistik).
CardPane {
    id: card

    property QtObject presenter

    objectName: "cardStatistik"

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 6

        Label {
            objectName: "cardStatistik.title"
            text: card.presenter ? card.presenter.title : ""
            font.bold: true
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }

        Label {
            objectName: "statistik.subtitle"
            text: card.presenter ? card.presenter.subtitle : ""
            visible: text !== ""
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
