import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// The assistant's reply: its parts in their fixed order, each shown when the
// controller says so (14 apart), then the answer actions and, under the
// newest reply that made a creation, the follow-up suggestions.
ColumnLayout {
    id: root

    required property MessageViewController controller
    property var message
    property string creationTitle
    property bool panelShows: false
    property var suggestions: []
    property Item viewport: null
    readonly property var parts: controller.parts
    signal openCreation(string file)
    signal picked(string prompt)

    spacing: 0

    ColumnLayout {
        id: column
        objectName: "parties-" + root.controller.key
        Layout.fillWidth: true
        spacing: 14

        AutomatedMessageLabel {
            visible: root.parts.automationLabel
        }
        MessageResearchActivity {
            visible: root.parts.research
            Layout.fillWidth: true
            controller: root.controller
        }
        MessageSearchActivity {
            visible: root.parts.search
            Layout.fillWidth: true
            controller: root.controller
        }
        WorkspaceActivityView {
            objectName: "activite-dossier-" + root.controller.key
            visible: root.parts.workspaceActivity
            Layout.fillWidth: true
            Layout.maximumWidth: 560
            message: root.message
        }
        MessageThinkingSummary {
            visible: root.parts.thinking
            Layout.fillWidth: true
            Layout.maximumWidth: 640
            controller: root.controller
        }
        BuildThinkingRow {
            objectName: "reflexion-construction-" + root.controller.key
            visible: root.parts.buildThinking
            Layout.fillWidth: true
            status: buildStatus.state
        }
        ThinkingDots {
            visible: root.parts.thinkingDots
        }
        CodeRunsView {
            objectName: "code-" + root.controller.key
            visible: root.parts.codeRuns
            Layout.fillWidth: true
            Layout.maximumWidth: 640
            message: root.message
        }
        MessageToolActivity {
            visible: root.parts.tools
            Layout.fillWidth: true
            controller: root.controller
        }
        MessageAgentsCard {
            visible: root.parts.agents
            Layout.fillWidth: true
            Layout.maximumWidth: 640
            controller: root.controller
            viewport: root.viewport
        }
        Flow {
            objectName: "images-produites-" + root.controller.key
            visible: root.parts.images
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: root.parts.images ? root.controller.generatedImages : []
                delegate: GeneratedImage {
                    required property var modelData
                    chat: root.controller.chat
                    uploadId: modelData.id
                    name: modelData.name
                    mime: modelData.mime
                    size: root.controller.generatedImages.length === 1 ? 380 : 220
                    editable: modelData.editable
                    onEditRequested: root.controller.editGenerated(modelData.id)
                }
            }
        }
        Flow {
            objectName: "videos-produites-" + root.controller.key
            visible: root.parts.videos
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: root.parts.videos ? root.controller.generatedVideos : []
                delegate: GeneratedVideoCard {
                    required property var modelData
                    chat: root.controller.chat
                    uploadId: modelData.id
                    name: modelData.name
                    size: modelData.size
                }
            }
        }
        Flow {
            objectName: "fichiers-produits-" + root.controller.key
            visible: root.parts.documents
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: root.parts.documents ? root.controller.generatedDocuments : []
                delegate: GeneratedFileCard {
                    required property var modelData
                    objectName: "carte-fichier-" + modelData.id
                    chat: root.controller.chat
                    uploadId: modelData.id
                    name: modelData.name
                    mime: modelData.mime
                    size: modelData.size
                    editable: modelData.editable
                    onEditRequested: root.controller.editGenerated(modelData.id)
                }
            }
        }
        StreamingMarkdown {
            objectName: "answer-" + root.controller.key
            visible: root.parts.prose
            Layout.fillWidth: true
            text: visible ? root.controller.prose : ""
            live: root.controller.live
            fresh: root.controller.fresh
            revealKey: root.controller.key
            viewport: root.viewport
        }
        // The creation's build rows, then its card.
        BuildStatus {
            id: buildStatus
            objectName: "construction-" + root.controller.key
            visible: root.parts.creationCard && state.hasCreation
            Layout.fillWidth: true
            chat: root.controller.chat
            messageKey: root.controller.key
            onOpenFile: (path) => root.openCreation(path)
        }
        CreationCard {
            visible: root.parts.creationCard && state.hasCreation
            Layout.preferredWidth: implicitWidth
            chat: root.controller.chat
            messageKey: root.controller.key
            selected: root.panelShows
            onOpenClicked: root.openCreation("")
        }
        WorkspaceChangesList {
            objectName: "changements-" + root.controller.key
            visible: root.parts.changes
            Layout.fillWidth: true
            chat: root.controller.chat
            message: root.message
        }
        DeviceActionsView {
            objectName: "actions-appareil-" + root.controller.key
            visible: root.parts.deviceActions
            Layout.fillWidth: true
            chat: root.controller.chat
            message: root.message
        }
        ReplyPartStandIn {
            objectName: "automatisations-" + root.controller.key
            visible: root.parts.automationCards
        }
        ConnectorActionCardStandIn {
            objectName: "actions-connecteur-" + root.controller.key
            visible: root.parts.connectorActions
            message: root.message
        }
        MessageSourcesBar {
            visible: root.parts.sources
            Layout.fillWidth: true
            controller: root.controller
        }
        MessageMemoryChip {
            visible: root.parts.memory
            controller: root.controller
        }
        MessageNoteRow {
            visible: root.parts.note
            Layout.fillWidth: true
            text: root.controller.noteText
            warning: root.parts.noteWarning
            retryOffered: root.parts.noteRetry
            onRetry: root.controller.retry()
        }
    }

    AnswerActions {
        visible: root.parts.actions
        Layout.topMargin: 8
        controller: root.controller
    }

    // Sized by the reply, not by its cards, so their wrapping cannot feed
    // back into the reply's layout.
    Item {
        visible: root.suggestions.length > 0
        Layout.fillWidth: true
        Layout.topMargin: 14
        implicitHeight: suggestionCards.implicitHeight

        BuildSuggestions {
            id: suggestionCards
            objectName: "suggestions-" + root.controller.key
            width: parent.width
            suggestions: root.suggestions
            onChosen: (text) => root.picked(text)
        }
    }
}
