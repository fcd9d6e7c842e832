import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Voltaro

// A slippy map of our own: tiles from the tile server setting, a pin at the user's position and
// the car at its own, drag to pan, wheel, pinch or the buttons to zoom. Opens at zoom 12 on the
// car.
Item {
    id: root
    objectName: "tileMapView"
    clip: true

    property real carLatitude
    property real carLongitude
    property real userLatitude
    property real userLongitude
    readonly property int zoom: tileMap.zoom

    TileMap {
        id: tileMap
        viewWidth: root.width
        viewHeight: root.height
        zoom: 12
        centerLatitude: root.carLatitude
        centerLongitude: root.carLongitude
        onViewChanged: root.placeMarkers()
    }

    function place(marker, latitude, longitude) {
        const point = tileMap.project(latitude, longitude)
        marker.x = point.x - marker.width / 2
        marker.y = point.y - marker.height / 2
    }

    function placeMarkers() {
        place(personMarker, userLatitude, userLongitude)
        place(carMarker, carLatitude, carLongitude)
    }

    onUserLatitudeChanged: placeMarkers()
    onUserLongitudeChanged: placeMarkers()
    onCarLatitudeChanged: placeMarkers()
    onCarLongitudeChanged: placeMarkers()
    Component.onCompleted: placeMarkers()

    Repeater {
        model: tileMap.tiles
        delegate: Image {
            x: model.x
            y: model.y
            width: 256
            height: 256
            source: model.url
            asynchronous: true
            cache: true
        }
    }

    // A green map pin with a person in it.
    component PersonPin: Canvas {
        width: 40
        height: 40
        onPaint: {
            const ctx = getContext("2d")
            const cx = width / 2, cy = 15, r = 12, tipY = 38
            // The two points where the pin's sides touch its round head.
            const side = Math.acos(r / (tipY - cy))
            ctx.reset()
            ctx.beginPath()
            ctx.moveTo(cx, tipY)
            ctx.arc(cx, cy, r, Math.PI / 2 + side, Math.PI / 2 - side + 2 * Math.PI, false)
            ctx.closePath()
            ctx.fillStyle = "#2e7d32"
            ctx.strokeStyle = "white"
            ctx.lineWidth = 1.5
            ctx.fill()
            ctx.stroke()
            ctx.fillStyle = "white"
            ctx.beginPath()
            ctx.arc(cx, 10, 3.2, 0, 2 * Math.PI, false)
            ctx.fill()
            ctx.beginPath()
            ctx.arc(cx, 21.5, 6, Math.PI, 2 * Math.PI, false)
            ctx.closePath()
            ctx.fill()
        }
    }

    // A red car seen from the side.
    component CarIcon: Canvas {
        width: 40
        height: 40
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.lineJoin = "round"
            ctx.strokeStyle = "white"
            ctx.lineWidth = 1.5
            ctx.fillStyle = "#c62828"
            ctx.beginPath()
            ctx.moveTo(4, 29)
            ctx.lineTo(4, 21)
            ctx.lineTo(10, 19)
            ctx.lineTo(14, 11)
            ctx.lineTo(27, 11)
            ctx.lineTo(31, 19)
            ctx.lineTo(36, 21)
            ctx.lineTo(36, 29)
            ctx.closePath()
            ctx.fill()
            ctx.stroke()
            ctx.fillStyle = "white"
            ctx.beginPath()
            ctx.moveTo(13, 18)
            ctx.lineTo(15.5, 13)
            ctx.lineTo(19.5, 13)
            ctx.lineTo(19.5, 18)
            ctx.closePath()
            ctx.moveTo(21.5, 18)
            ctx.lineTo(21.5, 13)
            ctx.lineTo(25.5, 13)
            ctx.lineTo(28, 18)
            ctx.closePath()
            ctx.fill()
            for (const wheelX of [12, 28]) {
                ctx.beginPath()
                ctx.arc(wheelX, 29, 4, 0, 2 * Math.PI, false)
                ctx.fillStyle = "#212121"
                ctx.fill()
                ctx.stroke()
            }
        }
    }

    Item {
        id: personMarker
        objectName: "personMarker"
        width: 30
        height: 30

        PersonPin {
            anchors.centerIn: parent
        }
    }

    Item {
        id: carMarker
        objectName: "carMarker"
        width: 30
        height: 30

        CarIcon {
            anchors.centerIn: parent
        }
    }

    DragHandler {
        id: dragHandler
        target: null
        // The part of the drag's translation the map has already followed.
        property vector2d followed
        onActiveChanged: followed = Qt.vector2d(0, 0)
        onTranslationChanged: {
            if (!active)
                return
            tileMap.pan(translation.x - followed.x, translation.y - followed.y)
            followed = translation
        }
    }

    WheelHandler {
        target: null
        // Wheel rotation not yet turned into zoom steps (120 per notch; touchpads send less).
        property real pending: 0
        onWheel: event => {
            pending += event.angleDelta.y
            const steps = Math.trunc(pending / 120)
            if (steps === 0)
                return
            pending -= steps * 120
            tileMap.zoomBy(steps, point.position.x, point.position.y)
        }
    }

    PinchHandler {
        target: null
        // Zoom steps this pinch has already applied; one step per doubling of the spread.
        property int applied: 0
        onActiveChanged: applied = 0
        onActiveScaleChanged: {
            if (!active)
                return
            const steps = Math.round(Math.log2(activeScale))
            if (steps === applied)
                return
            tileMap.zoomBy(steps - applied, centroid.position.x, centroid.position.y)
            applied = steps
        }
    }

    Column {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        spacing: 8

        ZoomButton {
            objectName: "zoomInButton"
            plus: true
            enabled: tileMap.zoom < tileMap.maximumZoom
            onClicked: tileMap.zoomBy(1)
        }

        ZoomButton {
            objectName: "zoomOutButton"
            enabled: tileMap.zoom > tileMap.minimumZoom
            onClicked: tileMap.zoomBy(-1)
        }
    }

    // A round zoom button on a surface of the theme, outlined, so it stands out on light and on
    // dark tiles alike; "+" or "-" in the theme's text colour.
    component ZoomButton: RoundButton {
        id: zoomButton

        property bool plus: false

        Material.elevation: 0
        background: Rectangle {
            implicitWidth: 44
            implicitHeight: 44
            radius: width / 2
            color: {
                const surface = zoomButton.Material.theme === Material.Dark ? "#424242" : "white"
                return zoomButton.down ? Qt.darker(surface, 1.2) : surface
            }
            border.color: zoomButton.Material.dividerColor
            opacity: zoomButton.enabled ? 1 : 0.6
        }
        contentItem: Item {
            implicitWidth: 16
            implicitHeight: 16
            Rectangle {
                anchors.centerIn: parent
                width: 14
                height: 2
                color: zoomButton.Material.foreground
            }
            Rectangle {
                visible: zoomButton.plus
                anchors.centerIn: parent
                width: 2
                height: 14
                color: zoomButton.Material.foreground
            }
        }
    }
}
