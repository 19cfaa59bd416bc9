import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavro.Core

// How every sheet shows: a dialog when the window is at least 640
// wide (radius 24, 24 from the edges, no wider than `maxWidth`), else a
// bottom sheet that may take the window's full height.
Popup {
    id: sheet
    Overlay.modal: Scrim {}

    property real maxWidth: 520
    /// Back, Escape and a tap outside close it.
    property bool dismissible: true
    default property alias content: body.data
    readonly property bool wide: parent ? parent.width >= 640 : true

    parent: Overlay.overlay
    modal: true
    // Keys go to the sheet, not to the screen behind it.
    focus: true
    padding: 0
    Material.accent: Theme.accent
    Material.foreground: Theme.ink
    closePolicy: dismissible ? (Popup.CloseOnEscape | Popup.CloseOnPressOutside) : Popup.NoAutoClose
    width: parent ? (wide ? Math.min(maxWidth, parent.width - 48) : parent.width) : maxWidth
    height: parent ? Math.min(body.implicitHeight, parent.height - (wide ? 48 : 0)) : body.implicitHeight
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (wide ? (parent.height - height) / 2 : parent.height - height) : 0

    background: Rectangle {
        color: Theme.surface
        radius: 24
        // A bottom sheet keeps its lower corners square.
        Rectangle {
            visible: !sheet.wide
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    contentItem: Flickable {
        clip: true
        // Popups sit above the window's root: they mirror on their own.
        LayoutMirroring.enabled: TavroApp.rightToLeft
        LayoutMirroring.childrenInherit: true
        contentWidth: width
        contentHeight: body.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Column {
            id: body
            width: parent.width
        }
    }
}
