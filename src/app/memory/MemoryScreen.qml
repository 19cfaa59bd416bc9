import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.Memory

// The memory page: the switch, the memories newest first with their menu,
// the add and edit dialog and the deletions' confirmations. It leaves on
// Escape, on back and when the session is no longer signed in.
Rectangle {
    id: page
    objectName: "ecran-memoire"

    property ConversationListController conversations: null
    property ReplySessionController replies: null
    property SessionController session: null
    signal back()

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property alias controller: memories

    color: Theme.background
    focus: true
    Keys.onEscapePressed: page.back()
    Component.onCompleted: { forceActiveFocus(); memories.start() }

    MemoryController {
        id: memories
        conversations: page.conversations
        replies: page.replies
        session: page.session
        onLeave: page.back()
    }

    RowLayout {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 8
        ToolButton {
            objectName: "memoire-retour"
            Accessible.name: page.l10n.back
            onClicked: page.back()
            TavroIcon { anchors.centerIn: parent; name: "back"; size: 22; color: Theme.ink; rightToLeft: page.LayoutMirroring.enabled }
            FocusRing { control: parent }
        }
        Label {
            Layout.fillWidth: true
            text: page.l10n.capabilityMemory
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(18, 600)
            color: Theme.ink
        }
        ToolButton {
            objectName: "souvenir-ajouter"
            Accessible.name: page.l10n.memoryAdd
            onClicked: dialog.ask("", "")
            TavroIcon { anchors.centerIn: parent; name: "plus"; size: 20; color: Theme.ink }
            PlainToolTip { visible: parent.hovered; text: page.l10n.memoryAdd }
            FocusRing { control: parent }
        }
        ToolButton {
            objectName: "souvenirs-tout-supprimer"
            visible: memories.hasItems
            Accessible.name: page.l10n.memoryClearAll
            onClicked: clearConfirm.ask()
            TavroIcon { anchors.centerIn: parent; name: "trash"; size: 20; color: Theme.ink }
            PlainToolTip { visible: parent.hovered; text: page.l10n.memoryClearAll }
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
        onDragEnded: if (contentY < -64) memories.load(true)
        FocusInView { flickable: scroller }

        ColumnLayout {
            id: column
            x: (scroller.width - width) / 2
            y: 12
            width: Math.min(scroller.width - 32, 680)
            spacing: 12

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: toggle.implicitHeight + 32
                radius: 16
                color: Theme.surface
                border.color: Theme.line
                RowLayout {
                    id: toggle
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 12
                    TavroIcon { Layout.alignment: Qt.AlignTop; name: "brain"; size: 22; color: Theme.accent }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Text { Layout.fillWidth: true; text: page.l10n.memoryToggle; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(15, 600); color: Theme.ink }
                        Text { Layout.fillWidth: true; text: page.l10n.memoryToggleDetail; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(13); color: Theme.inkMuted }
                    }
                    Switch {
                        objectName: "memoire-active"
                        visible: memories.switchShown
                        Accessible.name: page.l10n.memoryToggle
                        checked: memories.memoryEnabled
                        enabled: !memories.switching
                        onToggled: { memories.setEnabled(checked); checked = Qt.binding(() => memories.memoryEnabled) }
                    }
                }
            }

            Text {
                objectName: "memoire-desactivee"
                Layout.fillWidth: true
                visible: !memories.memoryEnabled
                text: page.l10n.memoryOffNote
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13)
                color: Theme.warm
            }

            RowLayout {
                Layout.fillWidth: true
                Text {
                    objectName: "souvenirs-titre"
                    Layout.fillWidth: true
                    text: memories.heading
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(15, 600)
                    color: Theme.ink
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                TextButton {
                    visible: memories.hasItems
                    text: page.l10n.memoryAdd
                    onClicked: dialog.ask("", "")
                }
            }

            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                visible: memories.body === MemoryController.Progress
                running: visible
                implicitWidth: 28
                implicitHeight: 28
            }

            ColumnLayout {
                objectName: "souvenirs-erreur"
                Layout.fillWidth: true
                visible: memories.body === MemoryController.Error
                spacing: 8
                Text { Layout.fillWidth: true; text: memories.errorText; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignHCenter; font: Theme.uiFont(14); color: Theme.danger }
                TextButton { objectName: "souvenirs-reessayer"; Layout.alignment: Qt.AlignHCenter; text: page.l10n.retry; onClicked: memories.load(false) }
            }

            Rectangle {
                objectName: "souvenirs-vide"
                Layout.fillWidth: true
                visible: memories.body === MemoryController.Empty
                implicitHeight: empty.implicitHeight + 48
                radius: 16
                color: Theme.surface
                border.color: Theme.line
                ColumnLayout {
                    id: empty
                    anchors.fill: parent
                    anchors.margins: 24
                    spacing: 10
                    TavroIcon { Layout.alignment: Qt.AlignHCenter; name: "brain"; size: 28; color: Theme.accent }
                    Text { Layout.fillWidth: true; text: page.l10n.memoryEmptyTitle; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignHCenter; font: Theme.uiFont(19, 600); color: Theme.ink }
                    Text { Layout.fillWidth: true; text: page.l10n.memoryEmptyDetail; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignHCenter; font: Theme.uiFont(14); color: Theme.inkMuted }
                    PrimaryButton { objectName: "souvenirs-creer"; Layout.alignment: Qt.AlignHCenter; text: page.l10n.memoryAdd; onClicked: dialog.ask("", "") }
                }
            }

            // Built as they show; `content` is the shown text, the edit
            // takes the memory itself.
            PageListView {
                id: tileList
                objectName: "souvenirs-liste"
                Layout.fillWidth: true
                model: memories.tiles
                spacing: 12
                cutNote: memories.cutNote
                // Bound from the row, not redeclared: a redeclared property
                // would shadow the tile's own, which its views read.
                delegate: MemoryTile {
                    required property var model
                    width: tileList.width
                    memoryId: model.memoryId
                    content: model.content
                    addedOn: model.addedOn
                    dimmed: !memories.memoryEnabled
                    onClicked: dialog.ask(memoryId, memories.contentOf(memoryId))
                    onMenuRequested: (anchor, x, y) => menu.show(memoryId, anchor, x, y)
                }
            }
        }
    }

    AppMenu {
        id: menu
        objectName: "souvenir-menu"
        property string memoryId
        function show(id, anchor, x, y) { memoryId = id; openFrom(anchor, x, y) }
        MenuRow { objectName: "souvenir-modifier"; glyph: "pen"; label: page.l10n.editMessage; onTapped: { menu.close(); dialog.ask(menu.memoryId, memories.contentOf(menu.memoryId)) } }
        MenuRow { objectName: "souvenir-supprimer"; glyph: "trash"; destructive: true; label: page.l10n.deleteLabel; onTapped: { menu.close(); deleteConfirm.ask() } }
    }

    MemoryDialog {
        id: dialog
        maxLength: memories.maxLength
        onSaved: (id, text) => { if (id === "") memories.add(text); else memories.edit(id, text) }
    }

    SettingsConfirmDialog {
        id: deleteConfirm
        objectName: "souvenir-supprimer-confirmation"
        title: page.l10n.memoryDeleteTitle
        body: page.l10n.memoryDeleteBody
        confirmLabel: page.l10n.deleteLabel
        onAnswered: (yes) => { if (yes) memories.remove(menu.memoryId) }
    }

    SettingsConfirmDialog {
        id: clearConfirm
        objectName: "souvenirs-tout-supprimer-confirmation"
        title: page.l10n.memoryClearAllTitle
        body: page.l10n.memoryClearAllBody
        confirmLabel: page.l10n.deleteAllButton
        onAnswered: (yes) => { if (yes) memories.clearAll() }
    }
}
