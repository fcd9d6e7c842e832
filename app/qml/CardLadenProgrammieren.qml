import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Voltaro

// The charge-program card: the shown car's charge program, and Stop, Sofort Laden and
// Einrichten. Every text comes from `presenter` (CardLadenProgrammieren).
CardPane {
    id: card

    property CardLadenProgrammierenPresenter presenter

    objectName: "cardLadenProgrammieren"

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 6

        CardTitle {
            objectName: "cardLadenProgrammieren.title"
            text: card.presenter ? card.presenter.title : ""
        }

        CardRows {
            model: card.presenter ? card.presenter.rows : []
        }

        // Three buttons of equal width.
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            Layout.topMargin: 6

            RaisedButton {
                objectName: "stopButton"
                text: card.presenter ? card.presenter.stopText : ""
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: card.presenter.stop()
            }
            RaisedButton {
                objectName: "sofortLadenButton"
                text: card.presenter ? card.presenter.sofortLadenText : ""
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: card.presenter.sofortLaden()
            }
            RaisedButton {
                objectName: "einrichtenButton"
                text: card.presenter ? card.presenter.einrichtenText : ""
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: card.presenter.einrichten()
            }
        }
    }
}
