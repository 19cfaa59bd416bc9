import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Projects

// The project's conversations: the error with a retry, progress, the empty
// line, or a bordered box of rows that open the conversation.
ColumnLayout {
    id: section

    property ProjectPageController controller: null
    readonly property AppLocalizations l10n: L10n.l10n
    readonly property int state: controller ? controller.conversationsState : ProjectPageController.Progress

    spacing: 8

    RowLayout {
        objectName: "projet-conversations-erreur"
        visible: section.state === ProjectPageController.Error
        Layout.fillWidth: true
        Text {
            Layout.fillWidth: true
            text: section.controller ? section.controller.conversationsError : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13.5)
            color: Theme.danger
        }
        TextButton {
            objectName: "projet-conversations-reessayer"
            text: section.l10n.retry
            onClicked: section.controller.retryConversations()
        }
    }
    BusyIndicator {
        visible: section.state === ProjectPageController.Progress
        running: visible
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 24
        implicitHeight: 24
    }
    Text {
        objectName: "projet-sans-conversation"
        visible: section.state === ProjectPageController.Empty
        Layout.fillWidth: true
        text: section.l10n.projectNoConversations
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(13.5)
        color: Theme.inkMuted
    }
    Rectangle {
        visible: section.state === ProjectPageController.List
        Layout.fillWidth: true
        implicitHeight: rows.implicitHeight + 2
        radius: 12
        color: Theme.surface
        border.width: 1
        border.color: Theme.line
        clip: true
        Column {
            id: rows
            x: 1
            y: 1
            width: parent.width - 2
            Repeater {
                model: section.controller ? section.controller.conversations : null
                ItemDelegate {
                    id: row
                    required property int index
                    required property string conversationId
                    required property string title
                    required property string date
                    objectName: "projet-conversation-" + conversationId
                    width: rows.width
                    Accessible.name: title
                    onClicked: section.controller.openConversation(conversationId)
                    contentItem: RowLayout {
                        spacing: 10
                        TavroIcon { name: "chat"; size: 16; color: Theme.inkMuted }
                        Text {
                            Layout.fillWidth: true
                            text: row.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            horizontalAlignment: Text.AlignLeft
                            font: Theme.uiFont(14)
                            color: Theme.ink
                        }
                        Text {
                            visible: row.date !== ""
                            text: row.date
                            textFormat: Text.PlainText
                            font: Theme.uiFont(12)
                            color: Theme.inkMuted
                        }
                    }
                    Rectangle {
                        visible: row.index > 0
                        width: parent.width
                        height: 1
                        color: Theme.line
                    }
                }
            }
        }
    }
}
