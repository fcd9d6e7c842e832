import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voltaro

// The statistics card: consumption since the last charge. Every text comes from `presenter`
// (CardStatistik).
CardPane {
    id: card

    property CardStatistikPresenter presenter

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

        CardRows {
            model: card.presenter ? card.presenter.rows : []
        }
    }
}
