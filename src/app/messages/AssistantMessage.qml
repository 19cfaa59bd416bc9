import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.qmlmodels
import Tavro

// The assistant's reply: its parts in their fixed order, one delegate per
// part present, chosen by its kind (14 apart), then the answer actions and,
// under the newest reply that made a creation, the follow-up suggestions.
ColumnLayout {
    id: root

    required property MessageViewController controller
    property MessageRow row
    property bool panelShows: false
    property var suggestions: []
    property Item viewport: null
    readonly property var parts: controller.parts
    signal openCreation(string file)
    signal picked(string prompt)
    /// "Manage memory" was chosen in the memory sheet.
    signal manageMemory()

    spacing: 0

    ColumnLayout {
        id: column
        objectName: "parties-" + root.controller.key
        Layout.fillWidth: true
        spacing: 14

        // One delegate per part present, made when the part appears.
        Repeater {
            model: root.controller.partList
            delegate: DelegateChooser {
                role: "kind"

                DelegateChoice {
                    roleValue: MessagePartListModel.AutomationLabelPart
                    AutomatedMessageLabel {}
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.ResearchPart
                    MessageResearchActivity {
                        Layout.fillWidth: true
                        controller: root.controller
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.SearchPart
                    MessageSearchActivity {
                        Layout.fillWidth: true
                        controller: root.controller
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.WorkspaceActivityPart
                    WorkspaceActivityView {
                        objectName: "activite-dossier-" + root.controller.key
                        Layout.fillWidth: true
                        Layout.maximumWidth: 560
                        row: root.row
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.ThinkingPart
                    MessageThinkingSummary {
                        Layout.fillWidth: true
                        Layout.maximumWidth: 640
                        controller: root.controller
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.BuildThinkingPart
                    BuildThinkingRow {
                        objectName: "reflexion-construction-" + root.controller.key
                        Layout.fillWidth: true
                        status: BuildStatusController {
                            chat: root.controller.chat
                            messageKey: root.controller.key
                            row: root.row
                        }
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.ThinkingDotsPart
                    ThinkingDots {}
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.CodeRunsPart
                    CodeRunsView {
                        objectName: "code-" + root.controller.key
                        Layout.fillWidth: true
                        Layout.maximumWidth: 640
                        row: root.row
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.ToolsPart
                    MessageToolActivity {
                        Layout.fillWidth: true
                        controller: root.controller
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.AgentsPart
                    MessageAgentsCard {
                        Layout.fillWidth: true
                        Layout.maximumWidth: 640
                        controller: root.controller
                        viewport: root.viewport
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.ImagesPart
                    Flow {
                        objectName: "images-produites-" + root.controller.key
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: root.controller.generatedImages
                            delegate: GeneratedImage {
                                required property string fileId
                                required name
                                required mime
                                required editable
                                chat: root.controller.chat
                                uploadId: fileId
                                size: root.controller.generatedImages.count === 1 ? 380 : 220
                                onEditRequested: root.controller.editGenerated(fileId)
                            }
                        }
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.VideosPart
                    Flow {
                        objectName: "videos-produites-" + root.controller.key
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: root.controller.generatedVideos
                            delegate: GeneratedVideoCard {
                                required property string fileId
                                required name
                                required size
                                chat: root.controller.chat
                                uploadId: fileId
                            }
                        }
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.DocumentsPart
                    Flow {
                        objectName: "fichiers-produits-" + root.controller.key
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: root.controller.generatedDocuments
                            delegate: GeneratedFileCard {
                                required property string fileId
                                required name
                                required mime
                                required size
                                required editable
                                objectName: "carte-fichier-" + fileId
                                chat: root.controller.chat
                                uploadId: fileId
                                onEditRequested: root.controller.editGenerated(fileId)
                            }
                        }
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.ProsePart
                    StreamingMarkdown {
                        objectName: "answer-" + root.controller.key
                        Layout.fillWidth: true
                        text: root.controller.prose
                        live: root.controller.live
                        fresh: root.controller.fresh
                        revealKey: root.controller.key
                        viewport: root.viewport
                    }
                }
                // The creation's build rows, then its card.
                DelegateChoice {
                    roleValue: MessagePartListModel.BuildStatusPart
                    BuildStatus {
                        objectName: "construction-" + root.controller.key
                        visible: state.hasCreation
                        Layout.fillWidth: true
                        chat: root.controller.chat
                        messageKey: root.controller.key
                        row: root.row
                        onOpenFile: (path) => root.openCreation(path)
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.CreationCardPart
                    CreationCard {
                        visible: state.hasCreation
                        Layout.preferredWidth: implicitWidth
                        chat: root.controller.chat
                        messageKey: root.controller.key
                        row: root.row
                        selected: root.panelShows
                        onOpenClicked: root.openCreation("")
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.ChangesPart
                    WorkspaceChangesList {
                        objectName: "changements-" + root.controller.key
                        Layout.fillWidth: true
                        chat: root.controller.chat
                        row: root.row
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.DeviceActionsPart
                    DeviceActionsView {
                        objectName: "actions-appareil-" + root.controller.key
                        Layout.fillWidth: true
                        chat: root.controller.chat
                        row: root.row
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.AutomationCardsPart
                    ReplyPartStandIn {
                        objectName: "automatisations-" + root.controller.key
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.ConnectorActionsPart
                    ConnectorActionCardStandIn {
                        objectName: "actions-connecteur-" + root.controller.key
                        row: root.row
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.SourcesPart
                    MessageSourcesBar {
                        Layout.fillWidth: true
                        controller: root.controller
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.MemoryPart
                    MessageMemoryChip {
                        controller: root.controller
                        onManageMemory: root.manageMemory()
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.NotePart
                    MessageNoteRow {
                        required warning
                        Layout.fillWidth: true
                        text: root.controller.noteText
                        retryOffered: root.parts.noteRetry
                        onRetry: root.controller.retry()
                    }
                }
            }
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
