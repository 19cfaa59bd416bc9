import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.Publishing

// The step before a first publication: its address. Publishing closes it
// with the result; cancelling closes it with nothing.
AdaptiveSheet {
    id: step
    objectName: "etape-nom-site"

    property PublicationsController publications
    property MessageListModel messages
    property ConversationListController conversations
    /// The open conversation's id; empty for the draft.
    property string conversationId
    property string messageKey
    /// Published (false) or the service wants an account (true).
    signal finished(string messageKey, bool accountRequired)

    maxWidth: 520
    dismissible: !stepState.busy

    function start(key) {
        messageKey = key
        open()
    }
    onClosed: messageKey = ""

    SiteNameStepController {
        id: stepState
        publications: step.messageKey !== "" ? step.publications : null
        messages: step.messageKey !== "" ? step.messages : null
        conversations: step.conversations
        conversationId: step.conversationId
        messageKey: step.messageKey
        onFinished: (accountRequired) => {
            const key = step.messageKey
            step.close()
            step.finished(key, accountRequired)
        }
    }

    ColumnLayout {
        x: 24
        width: parent.width - 48
        spacing: 14

        Item { Layout.preferredHeight: step.wide ? 16 : 0 }
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
            radius: 28
            color: Theme.accentSoft
            TavroIcon { anchors.centerIn: parent; name: "globe"; size: 26; color: Theme.accent }
        }
        Text {
            objectName: "etape-nom-titre"
            Layout.fillWidth: true
            text: stepState.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.displayFont(step.wide ? 23 : 21)
            color: Theme.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            text: L10n.l10n.publishNameBody
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.uiFont(14)
            color: Theme.inkMuted
        }
        Loader {
            Layout.fillWidth: true
            active: stepState.names !== null
            sourceComponent: SiteNameField {
                width: parent ? parent.width : 0
                names: stepState.names
                domain: stepState.domain
                readOnly: stepState.busy
                onSubmitted: stepState.submit()
            }
        }
        Text {
            objectName: "etape-nom-erreur"
            visible: stepState.error !== ""
            Layout.fillWidth: true
            text: stepState.error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.uiFont(13)
            color: Theme.danger
        }
        Button {
            objectName: "publier-nom"
            Layout.fillWidth: true
            implicitHeight: 48
            highlighted: true
            enabled: stepState.busy || (stepState.names !== null && stepState.names.canSubmit)
            text: stepState.busy ? L10n.l10n.publishing : L10n.l10n.publishAction
            Accessible.name: text
            onClicked: if (!stepState.busy) stepState.submit()
            background: Rectangle {
                radius: 12
                color: Theme.accent
                opacity: parent.enabled ? (parent.pressed ? 0.85 : 1) : 0.5
            }
            contentItem: Item {
              implicitHeight: publishRow.implicitHeight
              Row {
                id: publishRow
                spacing: 8
                anchors.centerIn: parent
                BusyIndicator {
                    visible: stepState.busy
                    running: visible
                    width: 18
                    height: 18
                    Material.accent: Theme.onAccent
                }
                TavroIcon { visible: !stepState.busy; name: "rocket"; size: 16; color: Theme.onAccent }
                Text {
                    text: stepState.busy ? L10n.l10n.publishing : L10n.l10n.publishAction
                    textFormat: Text.PlainText
                    font: Theme.uiFont(15, 600)
                    color: Theme.onAccent
                }
              }
            }
        }
        TextButton {
            objectName: "annuler-nom"
            Layout.alignment: Qt.AlignHCenter
            enabled: !stepState.busy
            text: L10n.l10n.cancel
            onClicked: step.close()
        }
        Item { Layout.preferredHeight: 8 }
    }
}
