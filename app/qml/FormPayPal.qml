import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voltaro

// The thank-you page: the comment a donation should carry, a button that copies it, and the
// donation button.
ScreenPage {
    id: page

    readonly property FormPayPalPresenter form: FormPayPalPresenter {}

    objectName: "formPayPal"

    Flickable {
        id: body

        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        ScrollBar.vertical: ScrollBar {}

        CardPane {
            id: column

            width: Math.min(body.width - 32, 760)
            x: (body.width - width) / 2
            y: 16

            ColumnLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 4

                CardTitle {
                    text: Sp.dankeFuerDenCappuccino
                    font.pixelSize: 22
                }
                Label {
                    text: Sp.derButtonKopiertDieInformation + "\n"
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "kommentar"
                    text: page.form.kommentar + "\n"
                    font.bold: true
                }
                RaisedButton {
                    objectName: "inZwischenablage"
                    text: Sp.inZwischenablage
                    onClicked: page.form.copyKommentar()
                }
                Label {
                    objectName: "hinweise"
                    text: "\n" + Sp.gerneAlsKommentarBeiPayPal + "\n" + Sp.gerneAuchVomForum + "\n"
                          + Sp.euernUsernamen + "\n\n" + Sp.damitIchWeiss + "\n"
                          + Sp.woherDerappuccinoKommt + "\n"
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                ChoiceButton {
                    objectName: "donate"
                    text: Sp.donateWithPaypal
                    selected: true
                    selectedColor: "black"
                    Layout.alignment: Qt.AlignHCenter
                    onClicked: page.form.donate()
                }
            }
        }
    }
}
