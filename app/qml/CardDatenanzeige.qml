import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voltaro

// The data card: query and contact times, plug and charging state. Every text comes from
// `presenter` (CardDatenanzeige).
CardPane {
    id: card

    property CardDatenanzeigePresenter presenter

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

        CardRows {
            model: card.presenter ? card.presenter.rows : []
        }
    }
}
