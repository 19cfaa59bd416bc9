import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Sidebar

// One row of a menu: glyph, label, an optional muted value and trailing
// glyph; accent or destructive colours.
AbstractButton {
    id: row

    property string glyph
    property string label
    property string value
    property string trailingIcon
    property bool accent: false
    property bool destructive: false

    readonly property color tint: destructive ? Theme.danger : (accent ? Theme.accent : Theme.ink)

    hoverEnabled: true
    leftPadding: 10
    rightPadding: 10
    topPadding: 11
    bottomPadding: 11
    text: label
    Accessible.role: Accessible.MenuItem
    Accessible.name: label

    background: Rectangle {
        radius: 10
        color: row.hovered || row.visualFocus ? Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.05) : "transparent"
    }

    contentItem: RowLayout {
        spacing: 0
        TavroIcon {
            name: row.glyph
            size: 18
            color: row.destructive || row.accent ? row.tint : Theme.inkMuted
        }
        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            text: row.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(14.5, 500)
            color: row.tint
        }
        Text {
            visible: row.value !== ""
            Layout.leftMargin: 8
            text: row.value
            textFormat: Text.PlainText
            font: Theme.uiFont(13.5)
            color: Theme.inkMuted
        }
        TavroIcon {
            visible: row.trailingIcon !== ""
            Layout.leftMargin: 8
            name: row.trailingIcon
            size: 14
            color: Theme.inkMuted
        }
    }
    FocusRing { }
}
