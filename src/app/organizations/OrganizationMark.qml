import QtQuick
import Tavro.Core
import Tavro.Organizations

// An organization's initials on a rounded square, shaded diagonally from the
// accent at the top start corner to a blend toward the warm colour.
Canvas {
    id: mark

    property string name
    property real size: 48

    readonly property color deep: Qt.rgba(Theme.accent.r * 0.55 + Theme.warm.r * 0.45,
                                          Theme.accent.g * 0.55 + Theme.warm.g * 0.45,
                                          Theme.accent.b * 0.55 + Theme.warm.b * 0.45, 1)

    // Implicit too: a layout sizes its items from their implicit size.
    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    Accessible.ignored: true
    onDeepChanged: requestPaint()
    onSizeChanged: requestPaint()
    readonly property bool mirrored: LayoutMirroring.enabled
    onMirroredChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const startX = mark.mirrored ? width : 0
        const shade = ctx.createLinearGradient(startX, 0, width - startX, height)
        shade.addColorStop(0, Theme.accent)
        shade.addColorStop(1, mark.deep)
        ctx.fillStyle = shade
        ctx.beginPath()
        ctx.roundedRect(0, 0, width, height, 0.28 * size, 0.28 * size)
        ctx.fill()
    }

    Text {
        objectName: "marque-initiales"
        anchors.centerIn: parent
        text: OrganizationViews.initialsOf(mark.name)
        textFormat: Text.PlainText
        font: Theme.displayFont(0.4 * mark.size)
        color: Theme.onAccent
    }
}
