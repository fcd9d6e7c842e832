import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voltaro

// The log screen: the connection log or the proxy log of the shown car (chosen in the title
// bar), copy to the clipboard, the line count and the deletion of the connection log. The list
// makes its rows as they scroll into view.
ScreenPage {
    id: page

    readonly property FormInfosPresenter form: FormInfosPresenter {}

    objectName: "formInfos"

    actions: ChoiceRow {
        objectName: "logType"
        // Dark text on the unchosen part, which the title bar would make white on light grey.
        Material.foreground: Material.theme === Material.Dark ? "white" : "#212121"
        labels: ["\u26c1 " + page.form.logTypeLabels[0], "\u2601 " + page.form.logTypeLabels[1]]
        current: page.form.logType
        onChosen: index => page.form.logType = index
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        RowLayout {
            spacing: 12
            Layout.fillWidth: true

            RaisedButton {
                objectName: "clipboard"
                text: Sp.clipboard
                onClicked: page.form.copyToClipboard()
            }
            Label {
                text: Sp.zeilen
            }
            // Made anew for each choice of log, with that log's line count.
            Repeater {
                model: [page.form.logType]

                TextField {
                    objectName: "zeilen"
                    maximumLength: page.form.zeilenDigits
                    inputMethodHints: Qt.ImhDigitsOnly
                    validator: RegularExpressionValidator {
                        regularExpression: /\d*/
                    }
                    horizontalAlignment: TextInput.AlignRight
                    Layout.preferredWidth: 72
                    Component.onCompleted: text = page.form.zeilen
                    onTextEdited: page.form.redraw()
                }
            }
            Item {
                Layout.fillWidth: true
            }
            RaisedButton {
                objectName: "deleteLog"
                text: Sp.deleteText
                enabled: page.form.deleteAllowed
                opacity: enabled ? 1 : 0.5
                onClicked: page.form.deleteLog()
            }
        }

        ListView {
            id: list

            objectName: "logLines"
            model: page.form.lines
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            reuseItems: true
            Layout.fillWidth: true
            Layout.fillHeight: true
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AlwaysOn
            }

            delegate: Label {
                required property string line

                width: ListView.view.width - 16
                text: line
                font.family: "monospace"
                wrapMode: Text.Wrap
                topPadding: 1
                bottomPadding: 1
            }
        }
    }
}
