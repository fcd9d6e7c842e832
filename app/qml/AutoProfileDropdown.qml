import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Voltaro

// The car selector: one entry per car, a divider, adding a car and deleting the shown one.
ComboBox {
    id: control
    objectName: "autoProfileDropdown"
    required property AutoProfileDropdownPresenter dropdown

    // White on the title bar; the list itself keeps the theme's text colour.
    Material.foreground: "white"
    flat: true
    model: dropdown.items
    textRole: "text"
    displayText: dropdown.currentText
    currentIndex: dropdown.currentIndex

    delegate: MenuItem {
        id: entry
        required property var modelData
        required property int index
        objectName: "dropdownItem." + index
        width: control.popup.width
        text: modelData.kind === "divider" ? "" : modelData.text
        enabled: modelData.enabled
        height: modelData.kind === "divider" ? 9 : implicitHeight
        highlighted: control.highlightedIndex === index
        contentItem: Item {
            implicitHeight: label.implicitHeight
            Label {
                id: label
                anchors.fill: parent
                visible: entry.modelData.kind !== "divider"
                text: entry.text
                color: ApplicationWindow.window ? ApplicationWindow.window.surfaceText : "black"
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
            Rectangle {
                visible: entry.modelData.kind === "divider"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 1
                color: control.palette.mid
            }
        }
    }

    onActivated: index => dropdown.choose(index)

    // On the closed selector the arrow keys open the list instead of walking through it: walking
    // would choose adding or deleting a car on the way. Only a click or Enter on the
    // open list chooses.
    Keys.onPressed: event => {
        const arrow = event.key === Qt.Key_Up || event.key === Qt.Key_Down
                   || event.key === Qt.Key_Home || event.key === Qt.Key_End
        if (arrow && !control.popup.visible) {
            control.popup.open()
            event.accepted = true
        }
    }
}
