import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voltaro

// The climate form: the program's time, the number of climate starts and the program. It edits
// the shown car's record in place; Speichern saves and answers true, Abbruch answers false.
ScreenPage {
    id: page

    readonly property FormKlimaanlagePresenter form: FormKlimaanlagePresenter {
        onSaved: {
            page.result = true
            page.close()
        }
    }

    objectName: "formKlimaanlage"
    result: false

    Flickable {
        id: body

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

                    CardTitle {
                        text: Sp.klimaDatumZeit
                    }
                    DateTimePicker {
                        objectName: "klimaDatumZeit"
                        value: page.form.pickerStart
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.max(page.height / 4, 120)
                        onPicked: value => page.form.setKlimaDatumZeit(value)
                    }
                }
            }

            CardPane {
                Layout.fillWidth: true

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 8

                    Label {
                        text: Sp.anzahlKlimastarts
                    }
                    ChoiceRow {
                        objectName: "anzahlKlimaAufrufe"
                        labels: ["1", "2", "3"]
                        current: page.form.anzahlKlimaAufrufe - 1
                        onChosen: index => page.form.anzahlKlimaAufrufe = index + 1
                    }
                    Label {
                        text: Sp.programm
                    }
                    ChoiceRow {
                        objectName: "klimaProgramm"
                        labels: [Sp.keinProgramm, Sp.wiederholungWahl, Sp.einmalig]
                        current: page.form.programm
                        onChosen: index => page.form.programm = index
                    }
                }
            }

            RowLayout {
                spacing: 12
                Layout.fillWidth: true

                RaisedButton {
                    objectName: "abbruchButton"
                    text: Sp.abbruch
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    onClicked: page.close()
                }
                RaisedButton {
                    objectName: "speichernButton"
                    text: Sp.speichern
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    onClicked: page.form.speichern()
                }
            }
        }
    }
}
