import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Voltaro

// A dialog with one number field, Abbrechen and OK. OK (or Enter) hands the text to `accepts`;
// only when it answers true does the dialog close and report `entered`.
Dialog {
    id: dialog

    property alias text: field.text
    property alias label: field.placeholderText
    property alias maximumLength: field.maximumLength
    property alias validator: field.validator
    property var accepts: entry => true

    signal entered(string text)

    function tryAccept() {
        if (!dialog.accepts(field.text))
            return
        dialog.entered(field.text)
        dialog.close()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width * 0.8 : 360, 360)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    onOpened: {
        field.forceActiveFocus()
        field.selectAll()
    }

    TextField {
        id: field

        objectName: dialog.objectName + ".field"
        width: parent.width
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        onAccepted: dialog.tryAccept()
    }

    footer: DialogButtonBox {
        Button {
            objectName: dialog.objectName + ".abbrechen"
            text: Sp.abbrechen
            flat: true
            onClicked: dialog.close()
        }
        Button {
            objectName: dialog.objectName + ".ok"
            text: Sp.ok
            flat: true
            onClicked: dialog.tryAccept()
        }
    }
}
