import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Voltaro

// The climate card: the shown car's climate program and state, Sofort Starten and Konfigurieren.
// Every text comes from `presenter` (KlimaStarten).
CardPane {
    id: card

    property KlimaStartenPresenter presenter

    objectName: "klimaStarten"

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 6

        CardTitle {
            objectName: "klimaStarten.title"
            text: card.presenter ? card.presenter.title : ""
        }

        CardRows {
            model: card.presenter ? card.presenter.rows : []
        }

        // Two buttons of equal width.
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            Layout.topMargin: 6

            RaisedButton {
                objectName: "sofortStartenButton"
                text: card.presenter ? card.presenter.sofortStartenText : ""
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: card.presenter.sofortStarten()
            }
            RaisedButton {
                objectName: "konfigurierenButton"
                text: card.presenter ? card.presenter.konfigurierenText : ""
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: card.presenter.konfigurieren()
            }
        }
    }
}
