import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voltaro

// The help screen: the theme menu in the title bar, the program's version and data folder, the
// manual's address and the help site, a test of messages, and the deletion of all local data.
ScreenPage {
    id: page

    readonly property FormHilfePresenter form: FormHilfePresenter {
        onCloseAll: page.StackView.view.pop(null)
    }

    objectName: "formHilfe"

    actions: ToolButton {
        objectName: "themeButton"
        text: "\u25d0"
        font.pixelSize: 22
        onClicked: themeMenu.open()

        Menu {
            id: themeMenu

            objectName: "themeMenu"
            y: parent.height

            Repeater {
                model: page.form.themeModes

                MenuItem {
                    required property var modelData

                    objectName: "themeMode." + modelData.mode
                    text: modelData.label
                    onTriggered: page.form.chooseThemeMode(modelData.mode)
                }
            }
        }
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

                Label {
                    objectName: "appTitel"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    text: page.form.appTitel
                    wrapMode: Text.WrapAnywhere
                }
            }

            CardPane {
                Layout.fillWidth: true

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 12

                    TextEdit {
                        objectName: "manualUrl"
                        text: page.form.manualUrl
                        readOnly: true
                        selectByMouse: true
                        // A link's blue, lighter on the dark theme's surface.
                        color: Material.theme === Material.Dark ? "#8ab4f8" : "#1e63d6"
                        font.underline: true
                        font.pointSize: 20
                        wrapMode: TextEdit.WrapAnywhere
                        Layout.fillWidth: true
                    }
                    RaisedButton {
                        objectName: "anleitungButton"
                        text: "\u2197 " + page.form.buttonTexts[0]
                        Layout.alignment: Qt.AlignHCenter
                        onClicked: page.form.openHelpSite()
                    }
                }
            }

            RaisedButton {
                objectName: "testnachrichtenButton"
                text: page.form.buttonTexts[1]
                Layout.alignment: Qt.AlignHCenter
                onClicked: page.form.testNachrichten()
            }

            Item {
                Layout.preferredHeight: 32
            }

            RaisedButton {
                objectName: "lokaleDatenLoeschenButton"
                text: page.form.buttonTexts[2]
                selectedColor: Material.color(Material.Red, Material.Shade700)
                Layout.alignment: Qt.AlignHCenter
                onClicked: page.form.deleteLocalData()
            }
        }
    }
}
