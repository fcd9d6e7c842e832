import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voltaro

// The proxy server form: the account of this installation, the proxy switch of the shown car in
// the title bar, and the API key for external charge control. The fields write into the account
// as the owner types; leaving runs the form's saving sequence.
ScreenPage {
    id: page

    readonly property FormServerConfigPresenter form: FormServerConfigPresenter {}
    readonly property var labels: page.form.labels

    objectName: "formServerConfig"
    onLeaving: page.form.leave()
    Component.onCompleted: page.title = Qt.binding(() => page.form.titleText)

    actions: [
        PlainSwitch {
            objectName: "proxySwitch"
            checked: page.form.proxyOn
            enabled: page.form.proxySwitchEnabled
            opacity: enabled ? 1 : 0.5
            onToggled: {
                page.form.toggleProxy()
                checked = Qt.binding(() => page.form.proxyOn)
            }
        }
    ]

    component FieldLabel: Label {
        font.pixelSize: 12
        opacity: 0.7
        Layout.topMargin: 8
    }
    component FieldError: Label {
        visible: text !== ""
        color: Material.color(Material.Red)
        font.pixelSize: 12
    }
    component FormButton: RaisedButton {
        opacity: enabled ? 1 : 0.5
        Layout.fillWidth: true
        Layout.preferredWidth: 1
    }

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
                    spacing: 4

                    CardTitle {
                        text: page.labels.serverAngaben
                    }
                    SwitchRow {
                        objectName: "userCreated"
                        text: page.labels.userAngelegt
                        checked: page.form.userCreated
                        onToggled: page.form.toggleUserCreated()
                    }
                    SwitchRow {
                        objectName: "deleteServerLog"
                        text: page.labels.serverLogLoeschen
                        checked: page.form.deleteServerLog
                        onToggled: on => page.form.deleteServerLog = on
                    }
                    SwitchRow {
                        objectName: "secondPhone"
                        visible: !page.form.userCreated
                        text: page.labels.zweithandyHinzufuegen
                        checked: page.form.secondPhone
                        onToggled: on => page.form.secondPhone = on
                    }

                    FieldLabel {
                        text: page.labels.loginName
                    }
                    TextField {
                        objectName: "loginName"
                        text: page.form.loginName
                        readOnly: !page.form.secondPhone
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        Layout.fillWidth: true
                        onTextEdited: page.form.loginName = text
                    }
                    FieldError {
                        objectName: "loginNameError"
                        text: page.form.loginNameError
                    }

                    FieldLabel {
                        text: page.labels.passwort
                    }
                    RowLayout {
                        Layout.fillWidth: true

                        TextField {
                            objectName: "password"
                            text: page.form.password
                            echoMode: page.form.passwordHidden ? TextInput.Password
                                                               : TextInput.Normal
                            Layout.fillWidth: true
                            onTextEdited: page.form.password = text
                        }
                        // The eye: open while the characters show, struck through while
                        // they are hidden; drawn, as no font here need have the symbol.
                        ToolButton {
                            id: eye

                            objectName: "passwordEye"
                            onClicked: page.form.togglePasswordHidden()

                            Rectangle {
                                anchors.centerIn: parent
                                width: 22
                                height: 12
                                radius: 6
                                color: "transparent"
                                border.width: 2
                                border.color: eye.Material.foreground

                                Rectangle {
                                    anchors.centerIn: parent
                                    width: 6
                                    height: 6
                                    radius: 3
                                    color: eye.Material.foreground
                                }
                                Rectangle {
                                    visible: page.form.passwordHidden
                                    anchors.centerIn: parent
                                    width: 26
                                    height: 2
                                    rotation: -35
                                    color: eye.Material.foreground
                                }
                            }
                        }
                    }
                    FieldError {
                        objectName: "passwordError"
                        text: page.form.passwordError
                    }

                    FieldLabel {
                        text: page.labels.adressName
                    }
                    TextField {
                        objectName: "address"
                        text: page.form.address
                        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                        Layout.fillWidth: true
                        onTextEdited: page.form.address = text
                    }

                    FormButton {
                        objectName: "mainButton"
                        text: page.form.mainButtonText
                        Layout.topMargin: 8
                        onClicked: page.form.pressMainButton()
                    }
                    RowLayout {
                        visible: page.form.userCreated
                        spacing: 12
                        Layout.fillWidth: true

                        FormButton {
                            objectName: "changePassword"
                            text: page.labels.passwortAendern
                            enabled: page.form.passwordChanged
                            onClicked: page.form.changePassword()
                        }
                        FormButton {
                            objectName: "deleteUser"
                            text: page.labels.userLoeschen
                            onClicked: page.form.deleteUser()
                        }
                    }
                    FormButton {
                        objectName: "resetFcmToken"
                        visible: page.form.userCreated
                        text: page.labels.resetFcmToken
                        onClicked: page.form.resetFcmToken()
                    }
                }
            }

            CardPane {
                objectName: "apiKeyCard"
                visible: page.form.apiKeyCardVisible
                Layout.fillWidth: true

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 4

                    CardTitle {
                        text: page.labels.serverAngaben
                    }
                    FieldLabel {
                        text: page.labels.apiKeyFeld
                    }
                    TextField {
                        objectName: "apiKey"
                        text: page.form.apiKey
                        Layout.fillWidth: true
                        onTextEdited: page.form.apiKey = text
                    }
                    RowLayout {
                        spacing: 12
                        Layout.fillWidth: true
                        Layout.topMargin: 8

                        FormButton {
                            objectName: "newApiKey"
                            text: page.labels.neuerApiKey
                            onClicked: page.form.newApiKey()
                        }
                        FormButton {
                            objectName: "copyApiKey"
                            text: page.labels.apiKeyKopieren
                            onClicked: page.form.copyApiKey()
                        }
                    }
                }
            }
        }
    }

    // The snack bar after a copy.
    Rectangle {
        objectName: "apiKeyCopied"
        visible: page.form.apiKeyCopied
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 16
        width: Math.min(page.width - 32, 560)
        height: notice.implicitHeight + 24
        radius: 4
        color: "#323232"

        Label {
            id: notice

            anchors.verticalCenter: parent.verticalCenter
            x: 16
            text: page.labels.apiKeyKopiert
            color: "white"
        }
    }
}
