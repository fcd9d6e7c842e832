import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voltaro

// The server-contact card: contact with the car's cloud on, off, or off for some hours (a long
// press, right click or F2 on that button sets the hours). Every text comes from `presenter`.
CardPane {
    id: card

    property CardDaciaServerAbfragePresenter presenter: CardDaciaServerAbfragePresenter {}

    objectName: "cardDaciaServerAbfrage"

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 8

        CardTitle {
            objectName: "cardDaciaServerAbfrage.title"
            text: card.presenter.title
        }

        RowLayout {
            spacing: 12
            Layout.fillWidth: true

            Repeater {
                model: [card.presenter.anText, card.presenter.ausText, card.presenter.stundenText]

                EditableButton {
                    required property int index
                    required property string modelData

                    objectName: "kontaktMode." + index
                    text: modelData
                    selected: index === card.presenter.mode
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    onClicked: card.presenter.chooseMode(index)
                    onEditRequested: {
                        if (index !== 2)
                            return
                        hoursDialog.text = String(card.presenter.hours)
                        hoursDialog.open()
                    }
                }
            }
        }

        RowLayout {
            visible: card.presenter.ausgeschaltetBisText !== ""
            Layout.fillWidth: true

            Label {
                objectName: "ausgeschaltetBis.0"
                text: card.presenter.ausgeschaltetBisLabel
                Layout.fillWidth: true
            }
            Label {
                objectName: "ausgeschaltetBis.1"
                text: card.presenter.ausgeschaltetBisText
            }
        }
    }

    NumberDialog {
        id: hoursDialog

        objectName: "stundenDialog"
        title: Sp.stundenEingeben
        validator: RegularExpressionValidator {
            regularExpression: /[0-9]*/
        }
        onEntered: text => card.presenter.enterHours(text)
    }
}
