import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voltaro

// A date-and-time picker of three wheels (day, hour, minute; 24-hour clock). Each wheel turns
// with the mouse wheel or a drag, and with the arrow keys once it has the focus (Tab). `picked`
// reports each change the user makes.
RowLayout {
    id: picker

    property alias value: wheel.value
    property bool ready: false

    signal picked(date value)

    function pickFromWheels() {
        if (picker.ready)
            wheel.pick(day.currentIndex, hour.currentIndex, minute.currentIndex)
    }

    spacing: 16
    Component.onCompleted: picker.ready = true

    DateTimeWheel {
        id: wheel

        onPicked: value => picker.picked(value)
    }

    component Wheel: Tumbler {
        id: tumbler

        activeFocusOnTab: true
        visibleItemCount: 3
        Layout.fillHeight: true
        Keys.onUpPressed: tumbler.currentIndex = Math.max(tumbler.currentIndex - 1, 0)
        Keys.onDownPressed: tumbler.currentIndex = Math.min(tumbler.currentIndex + 1, tumbler.count - 1)
        onCurrentIndexChanged: picker.pickFromWheels()

        background: Rectangle {
            color: "transparent"
            radius: 4
            border.width: tumbler.activeFocus ? 2 : 0
            border.color: tumbler.Material.accentColor
        }
        delegate: Component {
            Label {
                required property string modelData
                // Read by Tumbler's attached displacement.
                required property int index

                text: modelData
                font.pixelSize: 18
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                opacity: 1.0 - Math.abs(Tumbler.displacement) / (tumbler.visibleItemCount / 2)
            }
        }
    }

    Item {
        Layout.fillWidth: true
    }
    Wheel {
        id: day

        objectName: picker.objectName + ".day"
        model: wheel.days
        currentIndex: wheel.dayIndex
        wrap: false
        Layout.preferredWidth: 140
    }
    Wheel {
        id: hour

        objectName: picker.objectName + ".hour"
        model: wheel.hours
        currentIndex: wheel.hour
        Layout.preferredWidth: 60
    }
    Label {
        text: ":"
        font.pixelSize: 18
    }
    Wheel {
        id: minute

        objectName: picker.objectName + ".minute"
        model: wheel.minutes
        currentIndex: wheel.minute
        Layout.preferredWidth: 60
    }
    Item {
        Layout.fillWidth: true
    }
}
