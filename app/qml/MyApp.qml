import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Voltaro

// The main window: theme, the stack of screens with the home screen at its bottom, and the
// dialogs and busy overlay every screen shares.
ApplicationWindow {
    id: window
    objectName: "myApp"
    title: "voltaro"
    x: 10
    y: 10
    width: 1280
    height: 720

    Material.theme: AppShell.themeNotifier.themeMode === "dark" ? Material.Dark
                  : AppShell.themeNotifier.themeMode === "light" ? Material.Light
                  : Material.System
    // One blue in both themes, so white text on raised buttons stays readable.
    Material.accent: Material.color(Material.Blue, Material.Shade600)
    // Labels as they are written: the style would put buttons and tabs in capitals.
    font.capitalization: Font.MixedCase
    // The theme's text colour on surfaces, for lists shown from the title bar.
    readonly property color surfaceText: Material.foreground

    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        initialItem: MyHomePage {
            stack: stack
        }
    }

    Connections {
        target: AppShell
        function onRouteRequested(route) {
            stack.push(AppShell.routeSource(route), { "route": route, "title": AppShell.routeTitle(route) })
        }
        function onAlertRequested(title, message, button) {
            alertDialog.title = title
            alertDialog.message = message
            alertDialog.button = button
            alertDialog.open()
        }
        function onConfirmRequested(title, message, noText, yesText) {
            confirmDialog.title = title
            confirmDialog.message = message
            confirmDialog.noText = noText
            confirmDialog.yesText = yesText
            confirmDialog.open()
        }
    }

    Dialog {
        id: alertDialog
        objectName: "alertDialog"
        property string message
        property string button: "ok"
        anchors.centerIn: parent
        width: Math.min(window.width * 0.8, 480)
        modal: true
        Label {
            objectName: "alertDialog.message"
            width: parent.width
            text: alertDialog.message
            wrapMode: Text.Wrap
        }
        footer: DialogButtonBox {
            Button {
                objectName: "alertDialog.ok"
                text: alertDialog.button
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
    }

    Dialog {
        id: confirmDialog
        objectName: "confirmDialog"
        property string message
        property string noText
        property string yesText
        anchors.centerIn: parent
        width: Math.min(window.width * 0.8, 480)
        modal: true
        closePolicy: Popup.NoAutoClose
        Label {
            objectName: "confirmDialog.message"
            width: parent.width
            text: confirmDialog.message
            wrapMode: Text.Wrap
        }
        footer: DialogButtonBox {
            Button {
                objectName: "confirmDialog.no"
                text: confirmDialog.noText
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            Button {
                objectName: "confirmDialog.yes"
                text: confirmDialog.yesText
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
        onAccepted: AppShell.confirmAnswered(true)
        onRejected: AppShell.confirmAnswered(false)
    }

    // The busy overlay: modal and not dismissable while it is up.
    Popup {
        objectName: "ladescreen"
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        visible: AppShell.ladescreen.active
        background: null
        BusyIndicator {
            running: true
        }
    }
}
