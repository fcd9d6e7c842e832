import QtQuick

// An eye drawn as lines, so it looks alike on every system whatever its fonts: open, or crossed
// out (`crossed`). It takes the colour `color`.
Canvas {
    id: icon

    property bool crossed: false
    property color color: "black"

    implicitWidth: 24
    implicitHeight: 24
    onCrossedChanged: requestPaint()
    onColorChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        const w = width
        const h = height
        ctx.reset()
        ctx.strokeStyle = icon.color
        ctx.fillStyle = icon.color
        ctx.lineWidth = 2
        ctx.beginPath()
        ctx.moveTo(w * 0.08, h * 0.5)
        ctx.quadraticCurveTo(w * 0.5, h * 0.05, w * 0.92, h * 0.5)
        ctx.quadraticCurveTo(w * 0.5, h * 0.95, w * 0.08, h * 0.5)
        ctx.stroke()
        ctx.beginPath()
        ctx.arc(w * 0.5, h * 0.5, w * 0.14, 0, 2 * Math.PI)
        ctx.fill()
        if (icon.crossed) {
            ctx.beginPath()
            ctx.moveTo(w * 0.15, h * 0.85)
            ctx.lineTo(w * 0.85, h * 0.15)
            ctx.stroke()
        }
    }
}
