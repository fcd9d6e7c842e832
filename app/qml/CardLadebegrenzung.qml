import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voltaro

// The charge-limit chooser: six preset buttons, the selected one blue and the others grey. A
// tap chooses a preset as the limit; a long press (right click, F2) relabels it.
CardPane {
    id: card

    // The six presets and the selected one's index (-1 for none).
    property var presets: []
    property int selected: -1

    signal chosen(int index)
    signal relabelled(int index, string text)

    objectName: "cardLadebegrenzung"

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 6

        CardTitle {
            text: Sp.ladebegrenzung
        }

        RowLayout {
            spacing: 8
            Layout.alignment: Qt.AlignHCenter

            Repeater {
                model: card.presets

                EditableButton {
                    id: preset

                    required property int index
                    required property int modelData

                    objectName: "ladebegrenzung." + index
                    text: String(modelData)
                    selected: index === card.selected
                    // Blue when selected, grey otherwise; white labels on both.
                    selectedColor: Material.color(Material.Blue)
                    idleColor: Material.color(Material.Grey)
                    textColor: "white"
                    onClicked: card.chosen(index)
                    onEditRequested: {
                        relabel.index = index
                        relabel.text = String(modelData)
                        relabel.open()
                    }
                }
            }
        }
    }

    NumberDialog {
        id: relabel

        property int index: -1

        objectName: "beschriftungDialog"
        title: Sp.beschriftungAendern
        maximumLength: 3
        validator: RegularExpressionValidator {
            regularExpression: /[0-9]{0,3}/
        }
        onEntered: text => {
            if (text !== "")
                card.relabelled(relabel.index, text)
        }
    }
}
