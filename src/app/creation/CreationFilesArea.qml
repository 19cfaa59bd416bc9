import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Creation

// The Files tab: the number of files and the project's size, then the tree
// with sizes.
Item {
    id: area
    objectName: "zone-fichiers"

    property CreationPreviewController workspace

    Label {
        id: summary
        objectName: "resume-fichiers"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 14
        height: 40
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        text: area.workspace ? area.workspace.filesSummary : ""
        textFormat: Text.PlainText
        font: Theme.uiFont(13, 500)
        color: Theme.inkMuted
    }
    Rectangle {
        id: rule
        anchors.top: summary.bottom
        width: parent.width
        height: 1
        color: Theme.line
    }
    ProjectTree {
        anchors.top: rule.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        workspace: area.workspace
        sizes: true
        onPicked: (path) => area.workspace.openFile(path)
    }
}
