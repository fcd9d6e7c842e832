import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Voltaro

// The map card: opens the map and switches the push message for a moved car.
CardPane {
    id: root
    objectName: "cardOsm"

    property CardOsmPresenter presenter

    signal openMap()

    ColumnLayout {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8

        RaisedButton {
            objectName: "kartenButton"
            Layout.alignment: Qt.AlignHCenter
            text: root.presenter ? root.presenter.buttonText : ""
            onClicked: root.openMap()
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter

            Label {
                objectName: "bewegung.text"
                text: root.presenter ? root.presenter.switchText : ""
            }

            PlainSwitch {
                id: bewegungSwitch
                objectName: "bewegungSwitch"
                checked: root.presenter ? root.presenter.benachrichtigeBeiBewegung : false
                onToggled: {
                    root.presenter.setBenachrichtigeBeiBewegung(checked)
                    // A click sets `checked` itself; the presenter stays its source.
                    checked = Qt.binding(() => root.presenter
                                         ? root.presenter.benachrichtigeBeiBewegung : false)
                }
            }
        }
    }
}
