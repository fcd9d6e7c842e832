import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voltaro

// The statistics screen: one row per recorded charge under bold headings, in a rounded panel
// (with a light shadow in the light theme) that scrolls sideways when the window is narrow. The
// rows are made as they scroll into view.
ScreenPage {
    id: page

    readonly property FormFahrtTabellePresenter form: FormFahrtTabellePresenter {}
    readonly property int columnWidth: 110
    readonly property int tableWidth: columnWidth * form.headings.length
    readonly property bool dark: Material.theme === Material.Dark

    objectName: "formFahrtTabelle"

    Label {
        objectName: "keineFahrten"
        anchors.centerIn: parent
        visible: page.form.empty
        text: page.form.emptyText
        color: Material.hintTextColor
    }

    Rectangle {
        id: shadow

        visible: !page.form.empty && !page.dark
        anchors.fill: panel
        anchors.topMargin: 3
        anchors.leftMargin: 2
        anchors.rightMargin: -2
        anchors.bottomMargin: -3
        radius: panel.radius
        color: "#22000000"
    }

    Rectangle {
        id: panel

        visible: !page.form.empty
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.margins: 16
        width: Math.min(page.tableWidth + 16, parent.width - 32)
        radius: 12
        color: page.dark ? Material.dialogColor : "white"
        border.color: Material.dividerColor
        clip: true

        Flickable {
            id: sideways

            objectName: "fahrtTabelle.sideways"
            anchors.fill: parent
            anchors.margins: 8
            contentWidth: Math.max(page.tableWidth, width)
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.horizontal: ScrollBar {}

            ListView {
                id: rows

                objectName: "fahrtTabelle"
                width: page.tableWidth
                height: sideways.height
                model: page.form.rows
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                headerPositioning: ListView.OverlayHeader
                ScrollBar.vertical: ScrollBar {}

                header: Row {
                    z: 2
                    Repeater {
                        model: page.form.headings

                        Label {
                            required property string modelData

                            width: page.columnWidth
                            height: 48
                            text: modelData
                            font.bold: true
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            background: Rectangle {
                                color: panel.color
                            }
                        }
                    }
                }

                delegate: Row {
                    id: row

                    required property int index
                    required property var cells

                    objectName: "fahrt." + index
                    Repeater {
                        model: row.cells

                        Label {
                            required property int index
                            required property string modelData

                            objectName: "fahrt." + row.index + "." + index
                            width: page.columnWidth
                            height: 32
                            text: modelData
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
            }
        }
    }
}
