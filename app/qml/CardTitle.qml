import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The bold, centred title of a card, in a card's column.
Label {
    font.bold: true
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignHCenter
    Layout.fillWidth: true
}
