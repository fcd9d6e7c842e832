import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// One card row of three texts spread evenly: left, centre and right thirds. `row` is a row of a
// card presenter: {name, texts: [label, value1, value2], color (optional, for the values)}.
RowLayout {
    id: zeile

    property var row: ({ "name": "", "texts": ["", "", ""] })
    readonly property color valueColor: zeile.row.color !== undefined && zeile.row.color.valid
                                        ? zeile.row.color : Material.foreground

    spacing: 8

    Repeater {
        model: 3

        Label {
            required property int index

            objectName: zeile.row.name + "." + index
            text: zeile.row.texts[index]
            color: index === 0 ? Material.foreground : zeile.valueColor
            wrapMode: Text.Wrap
            horizontalAlignment: [Text.AlignLeft, Text.AlignHCenter, Text.AlignRight][index]
            // Equal preferred widths make the three columns share the row evenly.
            Layout.fillWidth: true
            Layout.preferredWidth: 1
        }
    }
}
