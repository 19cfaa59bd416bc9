import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Automations
import Tavro.Chat
import Tavro.Core

// The tasks page: the intro card, then progress, the first load's error, the
// empty state or the tasks; their menu, the deletion's confirmation and the
// editor over the page. It leaves on Escape, on back and when its chat
// state's opener goes.
Rectangle {
    id: page
    objectName: "ecran-taches"

    property ApiClient api: null
    property ConversationOpener opener: null
    property ReplySessionController replies: null
    signal back()

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property alias controller: tasks

    color: Theme.background
    focus: true
    Keys.onEscapePressed: page.back()
    Component.onCompleted: { forceActiveFocus(); tasks.start() }

    AutomationsController {
        id: tasks
        api: page.api
        opener: page.opener
        replies: page.replies
        onLeave: page.back()
    }

    function edit(id) {
        editorHost.automationId = id
        editorHost.active = true
    }

    RowLayout {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 8
        ToolButton {
            objectName: "taches-retour"
            Accessible.name: page.l10n.back
            onClicked: page.back()
            TavroIcon { anchors.centerIn: parent; name: "back"; size: 22; color: Theme.ink; rightToLeft: page.LayoutMirroring.enabled }
            FocusRing { control: parent }
        }
        Label {
            Layout.fillWidth: true
            text: page.l10n.automationsTitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(18, 600)
            color: Theme.ink
        }
        ToolButton {
            objectName: "nouvelle-tache"
            visible: tasks.mayAdd
            Accessible.name: page.l10n.automationEditorNew
            onClicked: page.edit("")
            TavroIcon { anchors.centerIn: parent; name: "plus"; size: 20; color: Theme.ink }
            PlainToolTip { visible: parent.hovered; text: page.l10n.automationEditorNew }
            FocusRing { control: parent }
        }
    }

    Flickable {
        id: scroller
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentWidth: width
        contentHeight: Math.max(height + 1, column.implicitHeight + 40)
        clip: true
        ScrollBar.vertical: ScrollBar { }
        onDragEnded: if (contentY < -64) tasks.load(true)
        FocusInView { flickable: scroller }

        ColumnLayout {
            id: column
            x: (scroller.width - width) / 2
            y: 12
            width: Math.min(scroller.width - 32, 680)
            spacing: 12

            // Intro card.
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: intro.implicitHeight + 32
                radius: 16
                color: Theme.surface
                border.color: Theme.line
                RowLayout {
                    id: intro
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 12
                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        width: 36; height: 36; radius: 10
                        color: Theme.accentSoft
                        TavroIcon { anchors.centerIn: parent; name: "clock"; size: 18; color: Theme.accent }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        Text {
                            Layout.fillWidth: true
                            text: page.l10n.automationsIntro
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                            font: Theme.uiFont(14)
                            color: Theme.ink
                        }
                        Text {
                            objectName: "taches-usage"
                            Layout.fillWidth: true
                            visible: tasks.usageText !== ""
                            text: tasks.usageText
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                            font: Theme.uiFont(12)
                            color: Theme.inkMuted
                        }
                        Text {
                            objectName: "taches-avis"
                            Layout.fillWidth: true
                            visible: tasks.noticeText !== ""
                            text: tasks.noticeText
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                            font: Theme.uiFont(13, 500)
                            color: Theme.accent
                        }
                    }
                }
            }

            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                visible: tasks.body === AutomationsController.Progress
                running: visible
                implicitWidth: 28
                implicitHeight: 28
            }

            ColumnLayout {
                objectName: "taches-erreur"
                Layout.fillWidth: true
                visible: tasks.body === AutomationsController.Error
                spacing: 8
                Text {
                    Layout.fillWidth: true
                    text: tasks.errorText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.uiFont(14)
                    color: Theme.danger
                }
                TextButton {
                    objectName: "taches-reessayer"
                    Layout.alignment: Qt.AlignHCenter
                    text: page.l10n.retry
                    onClicked: tasks.load(false)
                }
            }

            // Empty state.
            Rectangle {
                objectName: "taches-vide"
                Layout.fillWidth: true
                visible: tasks.body === AutomationsController.Empty
                implicitHeight: empty.implicitHeight + 48
                radius: 16
                color: Theme.surface
                border.color: Theme.line
                ColumnLayout {
                    id: empty
                    anchors.fill: parent
                    anchors.margins: 24
                    spacing: 10
                    TavroIcon { Layout.alignment: Qt.AlignHCenter; name: "clock"; size: 28; color: Theme.accent }
                    Text {
                        Layout.fillWidth: true
                        text: page.l10n.automationsEmptyTitle
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        font: Theme.uiFont(19, 600)
                        color: Theme.ink
                    }
                    Text {
                        Layout.fillWidth: true
                        text: page.l10n.automationsEmptyDetail
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        font: Theme.uiFont(14)
                        color: Theme.inkMuted
                    }
                    PrimaryButton {
                        objectName: "taches-creer"
                        Layout.alignment: Qt.AlignHCenter
                        visible: tasks.mayAdd
                        text: page.l10n.automationEditorNew
                        onClicked: page.edit("")
                    }
                }
            }

            // Built as they show.
            PageListView {
                id: tileList
                objectName: "taches-liste"
                Layout.fillWidth: true
                model: tasks.tiles
                spacing: 12
                cutNote: tasks.cutNote
                // Bound from the row, not redeclared: a redeclared property
                // would shadow the tile's own, which its views read.
                delegate: AutomationTile {
                    required property var model
                    width: tileList.width
                    automationId: model.automationId
                    title: model.title
                    summary: model.summary
                    statusLabel: model.statusLabel
                    statusHighlighted: model.statusHighlighted
                    dimmed: model.dimmed
                    reminder: model.reminder
                    nextRun: model.nextRun
                    lastRun: model.lastRun
                    lastRunProblem: model.lastRunProblem
                    excerpt: model.excerpt
                    onClicked: page.edit(automationId)
                    onMenuRequested: (anchor, x, y) => menu.show(automationId, anchor, x, y)
                }
            }
        }
    }

    AppMenu {
        id: menu
        objectName: "tache-menu"
        property string automationId
        property var actions: []
        function show(id, anchor, x, y) {
            automationId = id
            actions = tasks.menuActions(id)
            openFrom(anchor, x, y)
        }
        function choose(action) {
            close()
            const id = automationId
            if (action === "open") tasks.openConversation(id)
            else if (action === "edit") page.edit(id)
            else if (action === "delete") confirm.ask()
            else tasks.act(id, action)
        }
        function offers(action) { return actions.indexOf(action) >= 0 }
        // A row the task does not offer takes no room.
        MenuRow { objectName: "tache-ouvrir"; visible: menu.offers("open"); enabled: visible; height: visible ? implicitHeight : 0; glyph: "chat"; label: page.l10n.automationOpenConversation; onTapped: menu.choose("open") }
        MenuRow { objectName: "tache-lancer"; visible: menu.offers("run"); enabled: visible; height: visible ? implicitHeight : 0; glyph: "up"; label: page.l10n.automationRunNow; onTapped: menu.choose("run") }
        MenuRow { objectName: "tache-modifier"; glyph: "pen"; label: page.l10n.automationEdit; onTapped: menu.choose("edit") }
        MenuRow { objectName: "tache-pause"; visible: menu.offers("pause"); enabled: visible; height: visible ? implicitHeight : 0; glyph: "stop"; label: page.l10n.automationPause; onTapped: menu.choose("pause") }
        MenuRow { objectName: "tache-reprendre"; visible: menu.offers("resume"); enabled: visible; height: visible ? implicitHeight : 0; glyph: "retry"; label: page.l10n.automationResume; onTapped: menu.choose("resume") }
        MenuRow { objectName: "tache-supprimer"; glyph: "trash"; destructive: true; label: page.l10n.deleteLabel; onTapped: menu.choose("delete") }
    }

    SettingsConfirmDialog {
        id: confirm
        objectName: "tache-supprimer-confirmation"
        title: page.l10n.automationDeleteTitle
        body: page.l10n.automationDeleteBody
        confirmLabel: page.l10n.deleteLabel
        onAnswered: (yes) => { if (yes) tasks.remove(menu.automationId) }
    }

    Loader {
        id: editorHost
        property string automationId
        anchors.fill: parent
        active: false
        sourceComponent: AutomationEditor {
            Component.onCompleted: tasks.prepareEditor(editorState, editorHost.automationId)
            onClosed: editorHost.active = false
            onSavedTask: { editorHost.active = false; tasks.editorSaved() }
        }
    }
}
