import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voltaro

// The charge-program chooser: four options in a centred wrapping row, the chosen one in the
// theme's secondary colour. The last carries a percentage, edited by a long press (right click,
// F2); its hint shows on request: keyboard focus or the info button beside it.
Flow {
    id: chooser

    // The four labels, the chosen option's index and the percentage of the last option.
    property var options: []
    property int current: -1
    property int percentage: 0
    // Answers whether a typed percentage is taken (else the dialog stays open).
    property var acceptPercentage: text => false

    signal chosen(int index)

    objectName: "customRadioButtonWithEdit"
    spacing: 8

    Repeater {
        model: chooser.options

        EditableButton {
            id: option

            required property int index
            required property string modelData
            readonly property bool editable: index === chooser.options.length - 1

            objectName: "ladeprogrammArt." + index
            text: modelData
            selected: index === chooser.current
            width: Math.max(implicitWidth, 100)
            onClicked: chooser.chosen(index)
            onEditRequested: {
                if (!editable)
                    return
                percentDialog.text = String(chooser.percentage)
                percentDialog.open()
            }
            ToolTip.text: Sp.langDrueckenZumBearbeiten
            ToolTip.visible: editable && (visualFocus || hint.checked)
        }
    }

    ToolButton {
        id: hint

        objectName: "ladeprogrammArt.hint"
        text: "?"
        checkable: true
        Accessible.name: Sp.langDrueckenZumBearbeiten
    }

    NumberDialog {
        id: percentDialog

        objectName: "prozentDialog"
        title: Sp.prozentwertEingeben
        label: Sp.prozentEingabe
        accepts: text => chooser.acceptPercentage(text)
    }
}
