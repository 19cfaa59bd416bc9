import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core

// The one row of the program's menus and option sheets: icon, label,
// optional trailing value and glyph. Destructive wins over accent.
ItemDelegate {
    id: row

    /// Leading glyph of the icon set (the row's icon).
    property string glyph
    property string label
    /// Optional trailing text (muted).
    property string value
    /// Optional trailing glyph (muted).
    property string trailingIcon
    property bool accent: false
    property bool destructive: false
    signal tapped()

    readonly property color mainColor: destructive ? Theme.danger : accent ? Theme.accent : Theme.ink
    readonly property color iconColor: destructive ? Theme.danger : accent ? Theme.accent : Theme.inkMuted

    leftPadding: 10
    rightPadding: 10
    topPadding: 11
    bottomPadding: 11
    Accessible.role: Accessible.MenuItem
    Accessible.name: value !== "" ? label + ", " + value : label
    onClicked: row.tapped()

    background: Rectangle {
        radius: 10
        color: row.down ? Theme.surfaceMuted : row.hovered ? Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.05)
                                                           : "transparent"
    }

    contentItem: RowLayout {
        spacing: 0
        TavroIcon {
            name: row.glyph
            size: 18
            color: row.iconColor
            rightToLeft: row.mirrored
        }
        Text {
            Layout.leftMargin: 12
            Layout.fillWidth: true
            text: row.label
            textFormat: Text.PlainText
            font: Theme.uiFont(14.5, 500)
            color: row.mainColor
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            objectName: "menu-row-value"
            visible: row.value !== ""
            Layout.leftMargin: 8
            text: row.value
            textFormat: Text.PlainText
            font: Theme.uiFont(13.5)
            color: Theme.inkMuted
        }
        TavroIcon {
            objectName: "menu-row-trailing"
            visible: row.trailingIcon !== ""
            Layout.leftMargin: 8
            name: row.trailingIcon
            size: 14
            color: Theme.inkMuted
            rightToLeft: row.mirrored
        }
    }

    FocusRing { }
}
