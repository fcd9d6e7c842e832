import QtQuick
import QtQuick.Controls
import Voltaro

// The main menu: ten entries; the language entry opens a sub-menu of six languages.
ToolButton {
    id: button
    objectName: "mainAppMenuButton"
    required property MainAppMenuPresenter menu

    text: "\u22ee"
    font.pixelSize: 22
    onClicked: entries.open()

    // As wide as its widest entry, so that no label is cut in any language.
    component FittingMenu: Menu {
        id: menu

        width: {
            let widest = implicitWidth
            for (let i = 0; i < menu.count; ++i)
                widest = Math.max(widest, menu.itemAt(i).implicitWidth)
            return widest
        }
    }

    FittingMenu {
        id: entries
        objectName: "mainAppMenu"
        y: button.height

        // Entries 1 to 8 open their screens; 9 is the language sub-menu, 10 the help.
        Instantiator {
            model: button.menu.entries.slice(0, 8)
            delegate: MenuItem {
                required property var modelData
                objectName: "menuEntry." + modelData.value
                text: modelData.label
                onTriggered: button.menu.chooseEntry(modelData.value)
            }
            onObjectAdded: (index, object) => entries.insertItem(index, object)
            onObjectRemoved: (index, object) => entries.removeItem(object)
        }

        FittingMenu {
            id: languages
            objectName: "languageMenu"
            title: button.menu.entries[8].label
            Instantiator {
                model: button.menu.languages
                delegate: MenuItem {
                    required property var modelData
                    objectName: "language." + modelData.value
                    text: modelData.label
                    onTriggered: button.menu.chooseLanguage(modelData.value)
                }
                onObjectAdded: (index, object) => languages.insertItem(index, object)
                onObjectRemoved: (index, object) => languages.removeItem(object)
            }
        }

        MenuItem {
            objectName: "menuEntry." + button.menu.entries[9].value
            text: button.menu.entries[9].label
            onTriggered: button.menu.chooseEntry(button.menu.entries[9].value)
        }
    }
}
