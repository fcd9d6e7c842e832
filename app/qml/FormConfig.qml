import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voltaro

// The settings form: three switches and eight number fields, each checked as it is typed. It
// edits a copy (`form`) and writes it back when it is left.
ScreenPage {
    id: page

    readonly property FormConfigPresenter form: FormConfigPresenter {}

    objectName: "formConfig"
    onLeaving: page.form.leave()

    Flickable {
        id: body

        objectName: "formConfig.body"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column

            width: Math.min(body.width - 32, 760)
            x: (body.width - width) / 2
            y: 16
            spacing: 12

            CardPane {
                Layout.fillWidth: true

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 4

                    SwitchRow {
                        objectName: "logGenau"
                        text: page.form.switchLabels[0]
                        checked: page.form.logGenau
                        onToggled: on => page.form.logGenau = on
                    }
                    SwitchRow {
                        objectName: "prozent100FehlerWeiterladen"
                        text: page.form.switchLabels[1]
                        checked: page.form.prozent100FehlerWeiterladen
                        onToggled: on => page.form.prozent100FehlerWeiterladen = on
                    }
                    SwitchRow {
                        objectName: "compressDatabase"
                        text: page.form.switchLabels[2]
                        checked: page.form.compressDatabase
                        onToggled: on => page.form.compressDatabase = on
                    }
                }
            }

            CardPane {
                Layout.fillWidth: true

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 8

                    Repeater {
                        model: page.form.fields

                        CheckedField {
                            id: entry

                            required property int index
                            required property var modelData

                            objectName: modelData.name
                            label: modelData.label
                            text: modelData.text
                            message: page.form.messages[index] ?? ""
                            maximumLength: modelData.maximumLength > 0 ? modelData.maximumLength
                                                                       : 32767
                            inputMethodHints: modelData.decimal ? Qt.ImhFormattedNumbersOnly
                                                                : Qt.ImhDigitsOnly
                            onEdited: typed => {
                                const kept = page.form.limit(index, typed)
                                if (kept !== typed)
                                    entry.text = kept
                                page.form.edit(index, kept)
                            }
                        }
                    }
                }
            }
        }
    }
}
