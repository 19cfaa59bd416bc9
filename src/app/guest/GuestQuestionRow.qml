import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Guest

// A ready-made question of the guest home: the glyph, the question and an
// arrow; a tap sends it. A disabled row is muted and takes no taps.
ItemDelegate {
    id: row

    property string glyph
    property string question
    /// A divider line runs along the top edge.
    property bool divider: false

    Accessible.name: question
    horizontalPadding: 14
    verticalPadding: 12

    background: Rectangle {
        color: row.pressed ? Theme.surfaceMuted : row.hovered && row.enabled ? Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.03) : "transparent"
        Rectangle {
            visible: row.divider
            width: parent.width
            height: 1
            color: Theme.line
        }
    }

    contentItem: RowLayout {
        spacing: 12

        TavroIcon { name: row.glyph; size: 18; color: Theme.accentInk }

        Label {
            Layout.fillWidth: true
            text: row.question
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(14)
            color: row.enabled ? Theme.ink : Theme.inkMuted
            Behavior on color { ColorAnimation { duration: 200 } }
        }

        TavroIcon { name: "arrowUpRight"; size: 16; color: Theme.inkMuted }
    }
    FocusRing { }
}
