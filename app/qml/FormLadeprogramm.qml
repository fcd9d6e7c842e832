import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voltaro

// The charge-program form: limit, program and its time, the charge switches and the message
// when the battery is full. It edits copies (`form`) and writes them back when it is left.
ScreenPage {
    id: page

    readonly property FormLadeprogrammPresenter form: FormLadeprogrammPresenter {}

    objectName: "formLadeprogramm"
    onLeaving: page.form.leave()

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

            CardLadebegrenzung {
                presets: page.form.presets
                selected: page.form.selectedPreset
                Layout.fillWidth: true
                onChosen: index => page.form.choosePreset(index)
                onRelabelled: (index, text) => page.form.relabelPreset(index, text)
            }

            CardPane {
                Layout.fillWidth: true

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 4

                    CardTitle {
                        text: Sp.ladeprogramm
                    }
                    SwitchRow {
                        objectName: "ladestartImmerAktiv"
                        text: Sp.ladenstartenImmerAktiv
                        checked: page.form.ladestartImmerAktiv
                        onToggled: on => page.form.ladestartImmerAktiv = on
                    }
                    SwitchRow {
                        objectName: "ladegrenzeImmerAktiv"
                        text: Sp.ladegrenzeImmerAktiv
                        checked: page.form.ladegrenzeImmerAktiv
                        onToggled: on => page.form.ladegrenzeImmerAktiv = on
                    }
                    SwitchRow {
                        objectName: "app100PAbschaltung"
                        text: Sp.abschaltung100PDurchApp
                        checked: page.form.app100PAbschaltung
                        onToggled: on => page.form.app100PAbschaltung = on
                    }
                    SwitchRow {
                        objectName: "externErlaubt"
                        text: Sp.externeLadesteuerungErlauben
                        checked: page.form.externErlaubt
                        onToggled: on => page.form.externErlaubt = on
                    }
                    SwitchRow {
                        objectName: "benachrichtigeBeiAkkuVoll"
                        text: Sp.benachrichtigungAkkuVoll
                        checked: page.form.benachrichtigeBeiAkkuVoll
                        onToggled: on => page.form.benachrichtigeBeiAkkuVoll = on
                    }
                    CustomRadioButtonWithEdit {
                        options: page.form.programOptions
                        current: page.form.ladeProgrammArt
                        percentage: page.form.beendenXAm
                        acceptPercentage: text => page.form.acceptPercentage(text)
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: parent.width
                        onChosen: index => page.form.ladeProgrammArt = index
                    }
                    ChoiceRow {
                        objectName: "wiederholungLadeprogramm"
                        labels: [Sp.wiederholungWahl, Sp.einmalig]
                        current: page.form.wiederholungLadeprogramm ? 0 : 1
                        Layout.alignment: Qt.AlignHCenter
                        onChosen: index => page.form.wiederholungLadeprogramm = index === 0
                    }
                }
            }

            CardPane {
                Layout.fillWidth: true

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 4

                    CardTitle {
                        text: Sp.ladeDatumZeit
                    }
                    SwitchRow {
                        objectName: "datumAnzeigeLaden"
                        text: Sp.ladeDatumUhrzeitAnzeigen
                        checked: page.form.datumAnzeigeLaden
                        onToggled: on => page.form.datumAnzeigeLaden = on
                    }
                    DateTimePicker {
                        objectName: "ladenDatumZeit"
                        visible: page.form.datumAnzeigeLaden
                        value: page.form.ladenDatumZeit
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.max(page.height / 4, 120)
                        onPicked: value => page.form.ladenDatumZeit = value
                    }
                }
            }

            CardPane {
                Layout.fillWidth: true
            }
        }
    }
}
