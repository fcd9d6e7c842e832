import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voltaro

// The rows of a status card, placed into the card's layout (`model`: the presenter's rows). A row
// of two texts puts the label at the left edge and the value at the right edge; a row of three
// spreads them evenly over left, centre and right thirds. Values take the row's colour, or the
// theme's when it has none. Each text is named after its row: "stecker.0", "stecker.1", ...
Repeater {
    delegate: RowLayout {
        id: zeile

        required property cardRow modelData
        readonly property int count: zeile.modelData.texts.length
        readonly property color valueColor: zeile.modelData.color.valid ? zeile.modelData.color
                                                                       : Material.foreground

        spacing: 8
        Layout.fillWidth: true

        Repeater {
            model: zeile.count

            Label {
                required property int index

                objectName: zeile.modelData.name + "." + index
                text: zeile.modelData.texts[index]
                color: index === 0 ? Material.foreground : zeile.valueColor
                wrapMode: Text.Wrap
                horizontalAlignment: index === 0 ? Text.AlignLeft
                                   : index === zeile.count - 1 ? Text.AlignRight
                                   : Text.AlignHCenter
                // All texts fill: two shrink by their lengths on a narrow card and wrap, three
                // share the row evenly through equal preferred widths.
                Layout.fillWidth: true
                Layout.preferredWidth: zeile.count === 3 ? 1 : -1
            }
        }
    }
}
