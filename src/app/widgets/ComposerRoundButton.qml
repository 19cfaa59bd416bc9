import QtQuick
import QtQuick.Controls
import Tavro.Core

// A 36 by 36 circular button of the composer: a glyph on a filled or
// outlined circle, its tooltip the accessible name; colours fade over 200 ms.
AbstractButton {
    id: button

    property string glyph: ""
    property int glyphSize: 18
    property color fill: "transparent"
    property color outline: Theme.line
    property color glyphColor: Theme.inkMuted
    property string tooltip: ""
    /// When the tooltip shows; a wrapper that watches the hover itself sets it.
    property bool tooltipShown: hovered

    implicitWidth: 36
    implicitHeight: 36
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    PlainToolTip {
        visible: button.tooltipShown && button.tooltip !== ""
        text: button.tooltip
        delay: 500
    }

    background: Rectangle {
        radius: width / 2
        color: button.fill
        border.width: button.outline.a > 0 ? 1 : 0
        border.color: button.outline
        Behavior on color { ColorAnimation { duration: 200 } }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.ink
            opacity: button.pressed ? 0.12 : button.hovered && button.enabled ? 0.06 : 0
        }
    }

    contentItem: Item {
        TavroIcon {
            anchors.centerIn: parent
            name: button.glyph
            size: button.glyphSize
            color: button.glyphColor
        }
    }

    FocusRing { }
}
