import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Voltaro

// A label and a switch across a card's column. `checked` comes from the owner; `toggled`
// reports a click, and the switch then follows the owner again.
RowLayout {
    id: row

    property alias text: label.text
    property bool checked: false

    signal toggled(bool on)

    Layout.fillWidth: true

    Label {
        id: label

        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    PlainSwitch {
        objectName: row.objectName + ".switch"
        checked: row.checked
        onToggled: {
            row.toggled(checked)
            checked = Qt.binding(() => row.checked)
        }
    }
}
