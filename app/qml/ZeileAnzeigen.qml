import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// One card row: the label at the left edge, the value at the right edge. `row` is a row of a
// card presenter: {name, texts: [label, value], color (optional, for the value)}.
RowLayout {
    id: zeile

    property var row: ({ "name": "", "texts": ["", ""] })
    readonly property color valueColor: zeile.row.color !== undefined && zeile.row.color.valid
                                        ? zeile.row.color : Material.foreground

    spacing: 8

    Label {
        objectName: zeile.row.name + ".0"
        text: zeile.row.texts[0]
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    Label {
        objectName: zeile.row.name + ".1"
        text: zeile.row.texts[1]
        color: zeile.valueColor
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignRight
        // Both texts fill, so a narrow card shrinks them by their lengths and wraps both.
        Layout.fillWidth: true
    }
}
