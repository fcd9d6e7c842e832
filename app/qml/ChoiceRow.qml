import QtQuick
import QtQuick.Controls

// A radio group: a row of mutually exclusive buttons, the chosen one (`current`, an index into
// `labels`) in the theme's secondary colour. `chosen` reports a click; the owner sets `current`.
Flow {
    id: row

    property var labels: []
    property int current: -1

    signal chosen(int index)

    spacing: 8

    Repeater {
        model: row.labels

        ChoiceButton {
            required property int index
            required property string modelData

            objectName: row.objectName + "." + index
            text: modelData
            selected: index === row.current
            onClicked: row.chosen(index)
        }
    }
}
