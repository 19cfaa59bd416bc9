import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Creation

// The project's files as a tree: folders open and close, a file row picks
// the file. Rows are indented on the start side (the right in right-to-left
// layouts); names read left to right whatever the interface.
Item {
    id: root

    property CreationPreviewController workspace
    property bool sizes: false
    signal picked(string path)

    ProjectTreeModel {
        id: tree
        workspace: root.workspace
        sizes: root.sizes
    }

    Label {
        objectName: "aucun-fichier"
        anchors.centerIn: parent
        visible: tree.empty
        text: L10n.l10n.workspaceNoFiles
        textFormat: Text.PlainText
        color: Theme.inkMuted
        font: Theme.uiFont(13)
    }

    ListView {
        id: list
        objectName: "arbre"
        anchors.fill: parent
        visible: !tree.empty
        model: tree
        clip: true
        topMargin: 6
        bottomMargin: 6
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        delegate: ItemDelegate {
            id: row
            required property string path
            required property string name
            required property int depth
            required property bool folder
            required property bool collapsed
            required property bool selected
            required property bool writing
            required property string size
            required property string glyph
            readonly property real indent: (folder ? 6 : 20) + 14 * depth

            objectName: (folder ? "dossier-" : "fichier-") + path
            width: ListView.view.width
            height: 30
            // The end keeps 8 clear, whichever side that is.
            leftPadding: mirrored ? 8 : 0
            rightPadding: mirrored ? 0 : 8
            Accessible.role: Accessible.Button
            Accessible.name: name
            Accessible.selected: selected
            onClicked: folder ? tree.toggle(path) : root.picked(path)

            background: Rectangle {
                color: row.selected ? Theme.accentSoft : (row.hovered ? Theme.surfaceMuted : "transparent")
                radius: 6
            }

            contentItem: Item {
                Row {
                    objectName: "retrait-" + row.path
                    // Anchors follow the layout's mirroring, an x would not.
                    anchors.left: parent.left
                    anchors.leftMargin: row.indent
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 0

                    TavroIcon {
                        visible: row.folder
                        anchors.verticalCenter: parent.verticalCenter
                        name: row.collapsed ? "chevronRight" : "chevronDown"
                        size: 14
                        color: Theme.inkMuted
                    }
                    TavroIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: row.glyph
                        size: 16
                        color: row.folder || row.selected ? Theme.accent : Theme.inkMuted
                    }
                    Item { width: 8; height: 1 }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, row.width - row.indent - 80)
                        text: row.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        LayoutMirroring.enabled: false
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.uiFont(13, row.folder || row.selected ? 600 : 400)
                        color: row.selected ? Theme.accent : Theme.ink
                    }
                    Item { width: row.writing ? 6 : 8; height: 1; visible: row.writing || row.size !== "" }
                    BusyIndicator {
                        visible: row.writing
                        running: visible
                        width: 11
                        height: 11
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Label {
                        visible: !row.writing && row.size !== ""
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.size
                        textFormat: Text.PlainText
                        font: Theme.uiFont(12)
                        color: Theme.inkMuted
                    }
                }
            }
        }
    }
}
