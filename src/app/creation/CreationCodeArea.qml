import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Creation

// The Code tab: from 600 px the tree at the start, 200 wide; the code header
// (the file menu when narrow) with the copy button; the file, or the live
// tail of the file being written.
Item {
    id: area
    objectName: "zone-code"

    property CreationPreviewController workspace
    readonly property bool wide: width >= 600

    ProjectTree {
        id: tree
        visible: area.wide
        anchors.left: parent.left
        width: visible ? 200 : 0
        height: parent.height
        workspace: area.workspace
        sizes: false
        onPicked: (path) => area.workspace.openFile(path)
    }
    Rectangle {
        id: rule
        visible: area.wide
        anchors.left: tree.right
        width: visible ? 1 : 0
        height: parent.height
        color: Theme.line
    }

    Item {
        anchors.left: rule.right
        anchors.right: parent.right
        height: parent.height

        RowLayout {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 12
            anchors.rightMargin: 6
            height: 40
            spacing: 8

            FileMenuButton {
                visible: !area.wide
                Layout.fillWidth: true
                workspace: area.workspace
                onPicked: (path) => area.workspace.openFile(path)
            }
            RowLayout {
                visible: area.wide
                Layout.fillWidth: true
                spacing: 8
                LayoutMirroring.enabled: false
                TavroIcon { name: area.workspace ? area.workspace.shownGlyph : "file"; size: 16; color: Theme.accent }
                Label {
                    objectName: "chemin-fichier"
                    Layout.fillWidth: true
                    text: area.workspace ? area.workspace.shownPath : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.monoFont(12.5)
                    color: Theme.ink
                }
            }
            WorkspaceIconButton {
                objectName: "copier-fichier"
                visible: area.workspace && !area.workspace.shownWriting && area.workspace.shownPath !== ""
                glyph: "copy"
                iconSize: 16
                tip: L10n.l10n.workspaceCopyFile
                onClicked: area.workspace.copyFile()
            }
        }
        Rectangle {
            id: headerRule
            anchors.top: header.bottom
            width: parent.width
            height: 1
            color: Theme.line
        }

        LiveCode {
            visible: area.workspace && area.workspace.shownWriting
            anchors.top: headerRule.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            text: visible ? area.workspace.shownContent : ""
        }
        NumberedCode {
            objectName: "code-" + path
            visible: area.workspace && !area.workspace.shownWriting
            anchors.top: headerRule.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            path: area.workspace ? area.workspace.shownPath : ""
            code: visible ? area.workspace.shownContent : ""
            // Each file starts at its top.
            onPathChanged: contentY = 0
        }
    }
}
