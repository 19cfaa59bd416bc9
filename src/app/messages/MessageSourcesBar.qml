import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Messages

// The web sources a reply cites. Folded: "N sources", up to three source
// chips and "+N" for the rest; unfolded: every source as a row in a box.
ColumnLayout {
    id: root
    objectName: "sources"

    required property MessageViewController controller
    property bool expanded: false

    spacing: 8

    Flow {
        Layout.fillWidth: true
        spacing: 6

        MessageChip {
            objectName: "sources-bascule"
            outlined: true
            glyph: "globe"
            text: root.controller.sourcesLabel
            chevron: true
            expanded: root.expanded
            tooltip: root.expanded ? L10n.l10n.sourcesHide : L10n.l10n.sourcesShowAll
            Accessible.name: text + ", " + tooltip
            Accessible.checkable: true
            Accessible.checked: root.expanded
            onClicked: root.expanded = !root.expanded
        }
        Repeater {
            model: root.controller.sources
            delegate: MessageChip {
                required property int index
                required property string caption
                required property string detail
                required property string mark
                objectName: "source-" + index
                visible: !root.expanded && index < root.controller.sourceChips
                outlined: true
                markText: mark
                label: detail
                maxLabelWidth: 160
                tooltip: caption
                Accessible.role: Accessible.Link
                Accessible.name: L10n.l10n.sourceOpen(caption)
                onClicked: root.controller.openSource(index)
            }
        }
        MessageChip {
            objectName: "sources-plus"
            visible: !root.expanded && root.controller.moreSources > 0
            text: L10n.l10n.sourcesMore(root.controller.moreSources)
            tooltip: L10n.l10n.sourcesShowAll
            Accessible.name: text + ", " + tooltip
            onClicked: root.expanded = true
        }
    }

    Rectangle {
        objectName: "sources-liste"
        visible: root.expanded
        Layout.fillWidth: true
        implicitHeight: list.implicitHeight
        radius: 12
        color: "transparent"
        border.color: Theme.line
        border.width: 1

        Column {
            id: list
            width: parent.width
            Repeater {
                model: root.controller.sources
                delegate: MessageSourceRow {
                    width: list.width
                    onOpen: (row) => root.controller.openSource(row)
                }
            }
        }
    }
}
