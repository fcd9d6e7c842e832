import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// A labelled text field with its check's message below it (hidden while there is none). The
// field's object name is the row's with ".field", the message's with ".message". Children go into
// the field (a button at its end, say).
ColumnLayout {
    id: row

    property alias label: caption.text
    property alias text: input.text
    property alias maximumLength: input.maximumLength
    property alias inputMethodHints: input.inputMethodHints
    property alias echoMode: input.echoMode
    property alias rightPadding: input.rightPadding
    property string message
    default property alias extras: input.data

    signal edited(string text)

    spacing: 0
    Layout.fillWidth: true

    Label {
        id: caption

        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    TextField {
        id: input

        objectName: row.objectName + ".field"
        Layout.fillWidth: true
        onTextEdited: row.edited(text)
    }
    Label {
        objectName: row.objectName + ".message"
        text: row.message
        visible: row.message !== ""
        color: Material.color(Material.Red)
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
}
