import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.WorkspaceViews

// One proposed file change: its icon, path, action badge and status part.
// The whole row opens the diff.
ItemDelegate {
    id: row
    objectName: "modification-" + changeId

    property string changeId
    property string path
    property string glyph
    property int kind: 1
    property string badge
    property string status
    property bool canUndo: false
    property string viewLabel
    property bool busy: false
    property bool offered: false
    readonly property bool deletion: kind === 2
    signal open()
    signal apply()
    signal undo()

    padding: 10
    topPadding: 6
    bottomPadding: 6
    background: null
    Accessible.role: Accessible.Button
    Accessible.name: viewLabel
    onClicked: row.open()

    contentItem: RowLayout {
        spacing: 10
        TavroIcon {
            name: row.glyph
            size: 16
            color: row.deletion ? Theme.inkMuted : Theme.accentInk
        }
        Text {
            Layout.fillWidth: true
            text: ShownNames.of(row.path)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.monoFont(12.5).family
            font.pointSize: Theme.monoFont(12.5).pointSize
            font.strikeout: row.deletion && row.status === "applied"
            color: row.deletion ? Theme.inkMuted : Theme.ink
            horizontalAlignment: Text.AlignLeft
            LayoutMirroring.enabled: false
        }
        ChangeBadge {
            action: row.kind
            text: row.badge
        }
        ChangeStatus {
            Layout.minimumHeight: 34
            changeId: row.changeId
            status: row.status
            busy: row.busy
            offered: row.offered
            canUndo: row.canUndo
            onApply: row.apply()
            onUndo: row.undo()
        }
    }
}
