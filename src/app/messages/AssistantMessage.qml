import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.qmlmodels
import Tavro.Automations
import Tavro.Chat
import Tavro.Connectors
import Tavro.Core
import Tavro.Creation
import Tavro.DeviceActions
import Tavro.Messages
import Tavro.WorkspaceViews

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

    // A plain column, not a layout: Qt 6.4 layouts keep a destroyed child
    // until their next polish, and a width change before it reads the freed
    // item. Parts come and go as the reply streams.
    Column {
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
                        anchors.left: parent.left
                        width: parent.width
                        controller: root.controller
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.SearchPart
                    MessageSearchActivity {
                        anchors.left: parent.left
                        width: parent.width
                        controller: root.controller
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.WorkspaceActivityPart
                    WorkspaceActivityView {
                        anchors.left: parent.left
                        objectName: "activite-dossier-" + root.controller.key
                        width: Math.min(parent.width, 560)
                        row: root.row
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.ThinkingPart
                    MessageThinkingSummary {
                        anchors.left: parent.left
                        width: Math.min(parent.width, 640)
                        controller: root.controller
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.BuildThinkingPart
                    BuildThinkingRow {
                        anchors.left: parent.left
                        objectName: "reflexion-construction-" + root.controller.key
                        width: parent.width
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
                        anchors.left: parent.left
                        objectName: "code-" + root.controller.key
                        width: Math.min(parent.width, 640)
                        row: root.row
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.ToolsPart
                    MessageToolActivity {
                        anchors.left: parent.left
                        width: parent.width
                        controller: root.controller
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.AgentsPart
                    MessageAgentsCard {
                        anchors.left: parent.left
                        width: Math.min(parent.width, 640)
                        controller: root.controller
                        viewport: root.viewport
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.ImagesPart
                    Flow {
                        anchors.left: parent.left
                        objectName: "images-produites-" + root.controller.key
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: root.controller.generatedImages
                            delegate: GeneratedImage {
                                required property string fileId
                                required name
                                required mime
                                required editable
                                api: root.controller.chat ? root.controller.chat.api : null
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
                        anchors.left: parent.left
                        objectName: "videos-produites-" + root.controller.key
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: root.controller.generatedVideos
                            delegate: GeneratedVideoCard {
                                required property string fileId
                                required name
                                required size
                                api: root.controller.chat ? root.controller.chat.api : null
                                uploadId: fileId
                            }
                        }
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.DocumentsPart
                    Flow {
                        anchors.left: parent.left
                        objectName: "fichiers-produits-" + root.controller.key
                        width: parent.width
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
                                api: root.controller.chat ? root.controller.chat.api : null
                                uploadId: fileId
                                onEditRequested: root.controller.editGenerated(fileId)
                            }
                        }
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.ProsePart
                    StreamingMarkdown {
                        anchors.left: parent.left
                        objectName: "answer-" + root.controller.key
                        width: parent.width
                        source: root.controller.proseText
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
                        anchors.left: parent.left
                        objectName: "construction-" + root.controller.key
                        visible: state.hasCreation
                        width: parent.width
                        chat: root.controller.chat
                        messageKey: root.controller.key
                        row: root.row
                        onOpenFile: (path) => root.openCreation(path)
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.CreationCardPart
                    CreationCard {
                        anchors.left: parent.left
                        visible: state.hasCreation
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
                        anchors.left: parent.left
                        objectName: "changements-" + root.controller.key
                        width: parent.width
                        links: root.controller.chat ? root.controller.chat.workspaceLinks : null
                        messages: root.controller.chat ? root.controller.chat.messages : null
                        guest: root.controller.chat ? root.controller.chat.guest : false
                        row: root.row
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.DeviceActionsPart
                    DeviceActionsView {
                        anchors.left: parent.left
                        objectName: "actions-appareil-" + root.controller.key
                        width: parent.width
                        device: root.controller.chat ? root.controller.chat.device : null
                        row: root.row
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.AutomationCardsPart
                    AutomationCardsView { row: root.row; width: parent.width
                        anchors.left: parent.left
                        objectName: "automatisations-" + root.controller.key
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.ConnectorActionsPart
                    ConnectorActionCards {
                        anchors.left: parent.left
                        // A Column ignores the cards' layout width: give it here.
                        width: Math.min(parent.width, 560)
                        objectName: "actions-connecteur-" + root.controller.key
                        row: root.row
                        api: root.controller.chat ? root.controller.chat.api : null
                        replies: root.controller.chat ? root.controller.chat.replies : null
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.SourcesPart
                    MessageSourcesBar {
                        anchors.left: parent.left
                        width: parent.width
                        controller: root.controller
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.MemoryPart
                    MessageMemoryChip {
                        anchors.left: parent.left
                        controller: root.controller
                        onManageMemory: root.manageMemory()
                    }
                }
                DelegateChoice {
                    roleValue: MessagePartListModel.NotePart
                    MessageNoteRow {
                        anchors.left: parent.left
                        required warning
                        width: parent.width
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
        implicitHeight: suggestionCards.item ? suggestionCards.item.implicitHeight : 0

        // Made only under the reply that has them.
        Loader {
            id: suggestionCards
            active: root.suggestions.length > 0
            width: parent.width
            sourceComponent: BuildSuggestions {
                objectName: "suggestions-" + root.controller.key
                suggestions: root.suggestions
                onChosen: (text) => root.picked(text)
            }
        }
    }
}
