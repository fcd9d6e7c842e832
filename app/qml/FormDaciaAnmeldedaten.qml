import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voltaro

// The login data screen: the car's name and its sign-in data at the car maker's cloud, a sign-in
// test, the login server and the token renewal. It edits a copy (`form`); leaving stores it, and
// the screen closes once the form is done (`left`).
ScreenPage {
    id: page

    readonly property FormDaciaAnmeldedatenPresenter form: FormDaciaAnmeldedatenPresenter {
        onLeft: page.close()
    }

    objectName: "formDaciaAnmeldedaten"
    closesItself: true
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

            CardPane {
                Layout.fillWidth: true

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 8

                    CardTitle {
                        text: Sp.daciaAnmeldedaten
                    }
                    CheckedField {
                        objectName: "autoName"
                        label: page.form.labels.autoName
                        text: page.form.autoName
                        message: page.form.autoNameMessage
                        onEdited: typed => page.form.autoName = typed
                    }
                    CheckedField {
                        objectName: "daciaName"
                        label: Sp.loginName
                        text: page.form.daciaName
                        message: page.form.daciaNameMessage
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        onEdited: typed => page.form.daciaName = typed
                    }
                    CheckedField {
                        objectName: "daciaPasswort"
                        label: Sp.passwort
                        text: page.form.daciaPasswort
                        message: page.form.daciaPasswortMessage
                        echoMode: page.form.passwortVersteckt ? TextInput.Password
                                                              : TextInput.Normal
                        rightPadding: eye.width + 4
                        onEdited: typed => page.form.daciaPasswort = typed
                        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText

                        ToolButton {
                            id: eye

                            objectName: "daciaPasswort.eye"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            width: 40
                            height: 40
                            onClicked: page.form.passwortVersteckt = !page.form.passwortVersteckt

                            EyeIcon {
                                anchors.centerIn: parent
                                color: eye.Material.foreground
                                crossed: !page.form.passwortVersteckt
                            }
                        }
                    }
                    CheckedField {
                        objectName: "vin"
                        label: page.form.labels.vin
                        text: page.form.vin
                        message: page.form.vinMessage
                        inputMethodHints: Qt.ImhPreferUppercase | Qt.ImhNoPredictiveText
                        onEdited: typed => page.form.vin = typed
                    }
                    RowLayout {
                        Label {
                            text: Sp.land
                        }
                        ComboBox {
                            objectName: "country"
                            model: page.form.countries
                            currentIndex: page.form.countries.indexOf(page.form.country)
                            onActivated: index => page.form.country = page.form.countries[index]
                        }
                    }
                    RaisedButton {
                        objectName: "testAnmeldung"
                        text: Sp.testAnmeldung
                        Layout.alignment: Qt.AlignHCenter
                        onClicked: page.form.testAnmeldung()
                    }
                }
            }

            CardPane {
                Layout.fillWidth: true

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right

                    CardTitle {
                        text: page.form.labels.anmeldeserver
                    }
                    ChoiceRow {
                        objectName: "loginServerAuswahl"
                        labels: page.form.labels.loginServer
                        current: page.form.loginServerAuswahl
                        Layout.alignment: Qt.AlignHCenter
                        onChosen: index => page.form.loginServerAuswahl = index
                    }
                }
            }

            CardPane {
                Layout.fillWidth: true

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right

                    CardTitle {
                        text: page.form.labels.tokenerneuerung
                    }
                    ChoiceRow {
                        objectName: "tokenModeAuswahl"
                        labels: page.form.labels.tokenMode
                        current: page.form.tokenModeAuswahl - 1
                        Layout.alignment: Qt.AlignHCenter
                        onChosen: index => page.form.tokenModeAuswahl = index + 1
                    }
                }
            }
        }
    }
}
