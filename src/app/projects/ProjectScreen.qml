import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Attachments
import Tavro.Chat
import Tavro.Core
import Tavro.Projects

// One project: description, a new conversation in it and its conversations;
// beside them (below when narrow) sharing, instructions and knowledge files.
// A project another member shared is read-only: no options, sharing, edit,
// removal or upload.
Rectangle {
    id: page
    objectName: "page-project"

    property ChatController chat: null
    property SessionController session: null
    property var pages: null
    property string projectId

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property alias controller: project

    color: Theme.background

    ProjectPageController {
        id: project
        chat: page.chat
        session: page.session
        projectId: page.projectId
        onBackToChatRequested: page.pages.backToChat()
        onProjectDeleted: page.pages.back()
    }
    Component.onCompleted: project.start()

    function edit() {
        const form = page.pages.pushForm(project)
        form.savedWith.connect(function(formController) {
            page.pages.pop()
            project.adoptEdited(formController)
        })
    }

    ProjectPageHeader {
        id: header
        anchors.top: parent.top
        width: parent.width
        glyph: "folder"
        title: project.name
        onBack: page.pages.back()
        ProjectSharedBadge { visible: project.badge }
        ToolButton {
            id: optionsButton
            objectName: "projet-options"
            visible: !project.readOnly
            Accessible.name: page.l10n.messageOptions
            PlainToolTip {
                visible: optionsButton.hovered
                text: page.l10n.messageOptions
            }
            onClicked: options.open()
            TavroIcon { anchors.centerIn: parent; name: "more"; size: 20; color: Theme.ink }
        }
    }

    Flickable {
        id: scroller
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentWidth: width
        contentHeight: Math.max(height + 1, layout.implicitHeight + 48)
        clip: true
        ScrollBar.vertical: ScrollBar { }
        onDragEnded: if (contentY < -64) project.refresh()

        GridLayout {
            id: layout
            readonly property bool wide: scroller.width >= 900
            width: Math.min(scroller.width - 32, 980)
            x: (scroller.width - width) / 2
            y: 16
            columns: wide ? 2 : 1
            columnSpacing: 24
            rowSpacing: 24

            ColumnLayout {
                id: mainColumn
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 14

                Rectangle {
                    objectName: "projet-lecture-seule"
                    visible: project.readOnly
                    Layout.fillWidth: true
                    implicitHeight: notice.implicitHeight + 24
                    radius: 12
                    color: Theme.accentSoft
                    RowLayout {
                        id: notice
                        x: 12
                        y: 12
                        width: parent.width - 24
                        spacing: 10
                        TavroIcon { name: "person"; size: 18; color: Theme.accentInk }
                        Text {
                            Layout.fillWidth: true
                            text: page.l10n.projectSharedReadOnly
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                            font: Theme.uiFont(13.5)
                            color: Theme.accentInk
                        }
                    }
                }
                Text {
                    objectName: "projet-description-texte"
                    visible: project.description !== ""
                    Layout.fillWidth: true
                    text: project.description
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(15)
                    color: Theme.ink
                }
                ProjectFilledButton {
                    objectName: "projet-nouvelle-conversation"
                    glyph: "newChat"
                    text: page.l10n.projectStartChat
                    onClicked: project.startConversation()
                }
                Text {
                    Layout.topMargin: 8
                    text: page.l10n.projectConversations
                    font: Theme.uiFont(12.5, 600)
                    color: Theme.inkMuted
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                ProjectConversations {
                    Layout.fillWidth: true
                    controller: project
                }
            }

            ColumnLayout {
                Layout.fillWidth: !layout.wide
                Layout.preferredWidth: layout.wide ? 340 : -1
                Layout.alignment: Qt.AlignTop
                spacing: 16

                ProjectPanel {
                    objectName: "projet-panneau-partage"
                    visible: project.sharingShown
                    Layout.fillWidth: true
                    title: page.l10n.projectShareTitle
                    RowLayout {
                        Layout.fillWidth: true
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                Layout.fillWidth: true
                                text: page.l10n.projectShareToggle
                                wrapMode: Text.Wrap
                                horizontalAlignment: Text.AlignLeft
                                font: Theme.uiFont(13.5, 500)
                                color: Theme.ink
                            }
                            Text {
                                Layout.fillWidth: true
                                text: project.shareDetail
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                horizontalAlignment: Text.AlignLeft
                                font: Theme.uiFont(12)
                                color: Theme.inkMuted
                            }
                        }
                        Switch {
                            objectName: "projet-partager"
                            checked: project.shared
                            enabled: !project.sharing
                            Accessible.name: page.l10n.projectShareToggle
                            onToggled: project.setSharedValue(checked)
                        }
                    }
                }

                ProjectPanel {
                    objectName: "projet-panneau-instructions"
                    Layout.fillWidth: true
                    title: page.l10n.projectInstructions
                    trailingGlyph: project.readOnly ? "" : "pen"
                    trailingLabel: page.l10n.projectEdit
                    trailingKey: "projet-modifier"
                    onTrailingClicked: page.edit()
                    Text {
                        Layout.fillWidth: true
                        text: project.instructions !== "" ? project.instructions : page.l10n.projectInstructionsEmpty
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        maximumLineCount: 10
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.uiFont(13.5)
                        color: project.instructions !== "" ? Theme.ink : Theme.inkMuted
                    }
                }

                ProjectPanel {
                    objectName: "projet-panneau-connaissances"
                    Layout.fillWidth: true
                    title: page.l10n.projectKnowledge
                    Text {
                        Layout.fillWidth: true
                        text: page.l10n.projectKnowledgeDetail
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.uiFont(12)
                        color: Theme.inkMuted
                    }
                    Text {
                        objectName: "projet-sans-fichier"
                        visible: project.noFiles
                        text: page.l10n.projectNoFiles
                        font: Theme.uiFont(13)
                        color: Theme.inkMuted
                    }
                    Repeater {
                        model: project.files
                        ProjectKnowledgeFile {
                            required property string fileId
                            required property string name
                            required property string detail
                            required property bool image
                            required property string removeLabel
                            objectName: "connaissance-" + fileId
                            Layout.fillWidth: true
                            fileName: name
                            fileDetail: detail
                            fileImage: image
                            removable: !project.readOnly
                            fileRemoveLabel: removeLabel
                            onRemove: project.removeFileById(fileId)
                        }
                    }
                    AttachmentTray {
                        visible: !project.readOnly && project.uploads && project.uploads.count > 0
                        Layout.fillWidth: true
                        attachments: project.uploads
                    }
                    ProjectFilledButton {
                        objectName: "projet-ajouter-fichiers"
                        visible: !project.readOnly
                        outlined: true
                        glyph: "attach"
                        text: page.l10n.projectAddFiles
                        onClicked: project.addFiles()
                    }
                }
            }
        }
    }

    ProjectOptionsSheet {
        id: options
        onEditChosen: page.edit()
        onDeleteChosen: deleteDialog.open()
    }

    ProjectDeleteDialog {
        id: deleteDialog
        projectName: project.name
        onConfirmed: project.deleteConfirmed()
    }
}
