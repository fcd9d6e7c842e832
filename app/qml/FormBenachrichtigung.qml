import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Voltaro

// The notification form: seven switches on a copy of the device's push-message settings, and
// the test button. Leaving stores and uploads them when a switch changed.
ScreenPage {
    id: page

    readonly property FormBenachrichtigungPresenter form: FormBenachrichtigungPresenter {}

    objectName: "formBenachrichtigung"
    onLeaving: page.form.leave()
    Component.onCompleted: page.title = page.form.titleText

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

                    Repeater {
                        model: page.form.labels

                        SwitchRow {
                            required property int index
                            required property string modelData

                            objectName: "flag" + index
                            text: modelData
                            checked: page.form.flags[index]
                            onToggled: on => page.form.setFlag(index, on)
                        }
                    }
                }
            }

            CardPane {
                Layout.fillWidth: true

                RaisedButton {
                    objectName: "testMessages"
                    text: page.form.testButtonText
                    anchors.left: parent.left
                    anchors.right: parent.right
                    onClicked: page.form.sendTestMessages()
                }
            }
        }
    }
}
