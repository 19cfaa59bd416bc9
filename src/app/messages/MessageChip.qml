import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Messages

// A fully rounded chip of the reply's parts: outlined (the toggle, a source)
// or filled (the "+N"); an optional glyph or domain mark, and a chevron that
// turns while unfolded.
AbstractButton {
    id: chip

    property bool outlined: false
    property string glyph
    property string markText
    /// The text shown; `text` by default.
    property string label: text
    property real maxLabelWidth: 10000
    property bool chevron: false
    property bool expanded: false
    property string tooltip
    property color tint: Theme.inkMuted

    hoverEnabled: true
    leftPadding: 10
    rightPadding: 10
    topPadding: 5
    bottomPadding: 5
    Accessible.role: Accessible.Button
    PlainToolTip {
        visible: chip.hovered && chip.tooltip !== ""
        text: chip.tooltip
    }

    background: Rectangle {
        radius: height / 2
        color: chip.outlined ? (chip.hovered ? Theme.surfaceMuted : "transparent") : Theme.surfaceMuted
        border.width: chip.outlined ? 1 : 0
        border.color: Theme.line
    }

    contentItem: Row {
        spacing: 6
        TavroIcon {
            visible: chip.glyph !== ""
            name: chip.glyph
            size: 13
            color: chip.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        Rectangle {
            visible: chip.markText !== ""
            width: 16
            height: 16
            radius: 8
            color: Theme.accentSoft
            anchors.verticalCenter: parent.verticalCenter
            Text {
                anchors.centerIn: parent
                text: chip.markText
                textFormat: Text.PlainText
                font: Theme.uiFont(16 * 0.58, 700)
                color: Theme.accent
            }
        }
        Text {
            width: Math.min(implicitWidth, chip.maxLabelWidth)
            text: chip.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.uiFont(12.5, 500)
            color: chip.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        TavroIcon {
            visible: chip.chevron
            name: "chevronDown"
            size: 12
            color: chip.tint
            rotation: chip.expanded ? 180 : 0
            anchors.verticalCenter: parent.verticalCenter
            Behavior on rotation { NumberAnimation { duration: 180 } }
        }
    }
    FocusRing { }
}
