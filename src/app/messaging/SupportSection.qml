import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Messaging

// The support page: the list of conversations with the team, one thread with
// its reply box, and the form for a new one. A guest sees the upsell.
ColumnLayout {
    id: page
    objectName: "section-support"

    property Item host
    readonly property AppLocalizations l10n: L10n.l10n
    readonly property bool guest: host && host.session && host.session.isGuest

    spacing: 12

    SupportSectionController {
        id: support
        session: page.host ? page.host.session : null
        drafts: page.host ? page.host.drafts : null
        Component.onCompleted: begin()
    }

    SettingsGuestUpsell {
        visible: page.guest
        message: page.l10n.supportGuest
        onAccountRequested: page.host.accountRequested()
    }

    component Note: Text {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(12.5)
        color: Theme.inkMuted
    }

    // The list.
    ColumnLayout {
        visible: !page.guest && support.showsList
        Layout.fillWidth: true
        spacing: 12
        Note { text: page.l10n.supportIntro; font: Theme.uiFont(13.5) }
        PrimaryButton {
            objectName: "support-nouvelle"
            text: page.l10n.newConversation
            onClicked: support.compose()
        }
        SettingsCard {
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                Layout.margins: 12
                visible: support.listLoading
                running: visible
            }
            ColumnLayout {
                visible: support.listFailed
                Layout.fillWidth: true
                Layout.margins: 16
                Note { text: support.failureText; font: Theme.uiFont(13.5) }
                TextButton { objectName: "support-reessayer"; text: page.l10n.retry; onClicked: support.retry() }
            }
            Note {
                objectName: "support-vide"
                visible: support.listEmpty
                Layout.margins: 16
                text: page.l10n.supportEmpty
                font: Theme.uiFont(13.5)
            }
            PageListView {
                id: ticketList
                objectName: "support-liste"
                Layout.fillWidth: true
                model: support.tickets
                cutNote: support.ticketsCutNote
                delegate: SupportTicketRow {
                    width: ticketList.width
                    inert: support.loading
                    onOpened: (number) => support.openThread(number)
                }
            }
        }
        Note { text: page.l10n.supportEmailNote }
    }

    // One thread. The button that opened it is gone: the keys start from
    // the top of the thread.
    ColumnLayout {
        visible: !page.guest && support.showsThread
        Layout.fillWidth: true
        spacing: 12
        onVisibleChanged: if (visible) threadBack.forceActiveFocus()
        TextButton {
            id: threadBack
            objectName: support.showsThread ? "support-retour" : ""
            text: page.l10n.projectFilterAll
            enabled: !support.sending
            onClicked: support.backToList()
        }
        Text {
            Layout.fillWidth: true
            text: support.threadSubject
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(17, 600)
            color: Theme.ink
        }
        Note { text: support.threadMeta }
        PageListView {
            id: messageList
            objectName: "support-fil"
            Layout.fillWidth: true
            model: support.messages
            spacing: 12
            cutNote: support.messagesCutNote
            delegate: SupportBubble { width: messageList.width }
        }
        Note { visible: support.threadClosed; text: page.l10n.supportClosedNote }
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(Math.max(replyField.implicitHeight, 80), 220)
            // The text wraps at the view's width: its own width would loop the layout.
            contentWidth: availableWidth
            TextArea {
                id: replyField
                objectName: "support-reponse"
                text: support.reply
                placeholderText: page.l10n.supportReplyHint
                wrapMode: TextEdit.Wrap
                horizontalAlignment: TextEdit.AlignLeft
                Accessible.name: page.l10n.supportReplyHint
                onTextChanged: { support.reply = text; if (text !== support.reply) text = Qt.binding(() => support.reply) }
            }
        }
        PrimaryButton {
            objectName: "support-repondre"
            text: page.l10n.supportReply
            loading: support.sending
            enabled: support.canReply
            onClicked: support.sendReply()
        }
        Note { text: page.l10n.supportEmailNote }
    }

    // The form for a new conversation, ready to type its subject.
    ColumnLayout {
        visible: !page.guest && support.showsCompose
        Layout.fillWidth: true
        spacing: 8
        onVisibleChanged: if (visible) subjectField.forceActiveFocus()
        TextButton {
            objectName: support.showsCompose ? "support-retour" : ""
            text: page.l10n.projectFilterAll
            enabled: !support.sending
            onClicked: support.backToList()
        }
        SettingsFieldLabel { text: page.l10n.connectorActionSubject }
        TextField {
            id: subjectField
            objectName: "support-objet"
            Layout.fillWidth: true
            text: support.subject
            maximumLength: 150
            horizontalAlignment: TextInput.AlignLeft
            Accessible.name: page.l10n.connectorActionSubject
            onTextChanged: support.subject = text
        }
        FieldError { text: support.subjectError }
        SettingsFieldLabel { text: page.l10n.supportMessage }
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(Math.max(bodyField.implicitHeight, 140), 300)
            // The text wraps at the view's width: its own width would loop the layout.
            contentWidth: availableWidth
            TextArea {
                id: bodyField
                objectName: "support-message"
                text: support.body
                wrapMode: TextEdit.Wrap
                horizontalAlignment: TextEdit.AlignLeft
                Accessible.name: page.l10n.supportMessage
                onTextChanged: { support.body = text; if (text !== support.body) text = Qt.binding(() => support.body) }
            }
        }
        FieldError { text: support.bodyError }
        PrimaryButton {
            objectName: "support-envoyer"
            text: page.l10n.supportSend
            loading: support.sending
            enabled: support.canSend
            onClicked: support.send()
        }
    }
}
