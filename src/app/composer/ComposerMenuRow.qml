import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Composer
import Tavro.Core

// A row of the composer's attach menu: a glyph, the title and an optional
// detail line; extra items (a switch) go at its end.
ItemDelegate {
    id: row

    property string glyph: ""
    property color glyphColor: Theme.inkMuted
    property string title: ""
    property string detail: ""
    default property alias trailing: end.data

    implicitHeight: detail !== "" ? 64 : 48
    Accessible.role: Accessible.MenuItem
    Accessible.name: title

    background: Rectangle {
        radius: 10
        color: row.down ? Theme.surfaceMuted : row.hovered ? Theme.surfaceMuted : "transparent"
    }

    contentItem: RowLayout {
        spacing: 12
        TavroIcon {
            name: row.glyph
            size: 18
            color: row.glyphColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                font: Theme.uiFont(14, Font.Medium)
                color: Theme.ink
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            Label {
                visible: row.detail !== ""
                Layout.fillWidth: true
                text: row.detail
                textFormat: Text.PlainText
                font: Theme.uiFont(12)
                color: Theme.inkMuted
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }
        }
        Item {
            id: end
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }
    FocusRing { }
}
