import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.PullRequests

// One changed file of a pull request: a header that folds and unfolds it
// (chevron, action, path, +additions, −deletions) and, unfolded, its diff in
// a tinted area that scrolls past 360.
ColumnLayout {
    id: view

    required property string path
    required property string action
    required property string additionsText
    required property string deletionsText
    required property string diff
    property bool startsUnfolded: false
    readonly property alias fileState: file

    spacing: 4

    PullRequestFileController {
        id: file
        action: view.action
        diff: view.diff
        startsUnfolded: view.startsUnfolded
    }
    PullRequestToneColor {
        id: actionColor
        tone: file.actionTone
    }

    AbstractButton {
        id: header
        objectName: "pr-fichier-entete-" + view.path
        Layout.fillWidth: true
        hoverEnabled: true
        padding: 6
        PlainToolTip {
            visible: header.hovered
            text: file.toggleTip
        }
        Accessible.role: Accessible.Button
        Accessible.name: view.path
        Accessible.description: file.toggleTip
        onClicked: file.toggle()

        background: Rectangle {
            radius: 6
            color: header.hovered ? Theme.surfaceMuted : "transparent"
        }
        contentItem: RowLayout {
            spacing: 8
            TavroIcon {
                name: file.expanded ? "chevronDown" : "chevronRight"
                size: 13
                color: Theme.inkMuted
            }
            Text {
                objectName: view.objectName + "-action"
                text: file.actionLabel
                textFormat: Text.PlainText
                font: Theme.uiFont(12.5, 600)
                color: actionColor.color
            }
            Text {
                Layout.fillWidth: true
                text: ShownNames.of(view.path)
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                LayoutMirroring.enabled: false
                horizontalAlignment: Text.AlignLeft
                font: Theme.monoFont(12.5)
                color: Theme.ink
            }
            Text {
                text: view.additionsText
                textFormat: Text.PlainText
                font: Theme.monoFont(12)
                color: Theme.success
            }
            Text {
                text: view.deletionsText
                textFormat: Text.PlainText
                font: Theme.monoFont(12)
                color: Theme.danger
            }
        }
    }
    Rectangle {
        objectName: view.objectName + "-vide"
        visible: file.expanded && file.empty
        Layout.fillWidth: true
        implicitHeight: emptyText.implicitHeight + 16
        radius: 6
        color: Theme.surfaceMuted
        Text {
            id: emptyText
            anchors.centerIn: parent
            text: L10n.l10n.pullRequestEmptyFile
            font: Theme.uiFont(12.5)
            color: Theme.inkMuted
        }
    }
    Rectangle {
        objectName: view.objectName + "-diff"
        visible: file.expanded && !file.empty
        Layout.fillWidth: true
        Layout.preferredHeight: file.areaHeight
        radius: 6
        color: Theme.surfaceMuted
        clip: true
        PullRequestDiffLines {
            anchors.fill: parent
            anchors.topMargin: 6
            anchors.bottomMargin: 6
            lines: file.lines
            gutterWidth: file.gutterWidth
        }
    }
}
