import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Connectors
import Tavro.Core
import Tavro.PullRequests

// One connector action card: what would be done, the notes and the decision
// buttons while it awaits a decision, else how it ended.
Rectangle {
    id: card

    required property string cardId
    required property string icon
    required property string title
    required property string accountLine
    required property bool pending
    required property bool pullRequest
    required property var fields
    required property bool bodyShown
    required property string bodyText
    required property bool monospace
    required property bool argumentsLabelShown
    required property bool externalWarning
    required property bool destructive
    required property string note
    required property string confirmLabel
    required property bool editShown
    required property bool buttonsEnabled
    required property bool busy
    required property string statusText
    required property int statusTone
    required property string statusIcon
    required property string openLabel
    required property bool toolError
    required property string resultText
    required property string prTitle
    required property string prBody
    required property bool includeTests
    required property bool includeTestsChangeable

    property ConnectorActionCardsController controller
    property PullRequestCardListModel pullRequestCards
    signal editRequested(string cardId)

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property color statusColor: [Theme.inkMuted, Theme.success, Theme.danger, Theme.accentInk, Theme.warm][statusTone]

    objectName: "action-connecteur-" + cardId
    Layout.fillWidth: true
    Layout.maximumWidth: 560
    implicitHeight: body.implicitHeight + 28
    radius: 12
    color: Theme.surface
    border.width: 1
    border.color: pending ? Theme.accent : Theme.line

    ColumnLayout {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 32
                implicitHeight: 32
                radius: 8
                color: Theme.surfaceMuted
                TavroIcon { anchors.centerIn: parent; name: card.icon; size: 16; color: Theme.ink }
            }
            // A positioner, not a layout: the title's wrapped height settles
            // after the width does, and the account line must follow it.
            Column {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "action-titre-" + card.cardId
                    width: parent.width
                    text: card.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(14, 600)
                    color: Theme.ink
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    visible: text !== ""
                    width: parent.width
                    text: card.accountLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(12)
                    color: Theme.inkMuted
                }
            }
        }

        Repeater {
            model: card.fields
            delegate: RowLayout {
                required property var modelData
                objectName: "action-champ-" + card.cardId + "-" + modelData.key
                Layout.fillWidth: true
                spacing: 8
                Text {
                    Layout.preferredWidth: 64
                    Layout.alignment: Qt.AlignTop
                    text: modelData.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(13)
                    color: Theme.inkMuted
                }
                TextEdit {
                    Layout.fillWidth: true
                    text: modelData.value
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    horizontalAlignment: TextEdit.AlignLeft
                    font: Theme.uiFont(13.5)
                    color: Theme.ink
                    // At most two lines.
                    clip: true
                    Layout.maximumHeight: Math.ceil(font.pixelSize * 2.8)
                }
            }
        }

        Text {
            visible: card.argumentsLabelShown
            Layout.fillWidth: true
            text: card.l10n.connectorActionArguments
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(12.5)
            color: Theme.inkMuted
        }
        Rectangle {
            objectName: "action-corps-" + card.cardId
            visible: card.bodyShown
            Layout.fillWidth: true
            implicitHeight: Math.min(bodyEdit.implicitHeight + 20, 220)
            radius: 8
            color: Theme.surfaceMuted
            ScrollView {
                id: bodyScroller
                anchors.fill: parent
                anchors.margins: 10
                clip: true
                TextEdit {
                    id: bodyEdit
                    objectName: "action-corps-texte-" + card.cardId
                    width: bodyScroller.availableWidth
                    text: card.bodyText
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    horizontalAlignment: TextEdit.AlignLeft
                    font: card.monospace ? Theme.monoFont(12.5) : Theme.uiFont(13.5)
                    color: Theme.ink
                }
            }
        }

        PullRequestDetails {
            visible: card.pullRequest
            Layout.fillWidth: true
            cards: card.pullRequest ? card.pullRequestCards : null
            cardId: card.cardId
            title: card.prTitle
            description: card.prBody
            pending: card.pending
            includeTests: card.includeTests
            includeTestsChangeable: card.includeTestsChangeable
            onIncludeTestsChangeRequested: include => card.controller.setIncludeTests(card.cardId, include)
        }

        ConnectorActionNote {
            visible: card.externalWarning
            glyph: "warning"
            tint: Theme.warm
            text: card.l10n.connectorActionExternalWarning
        }
        ConnectorActionNote {
            visible: card.destructive
            glyph: "trash"
            tint: Theme.danger
            text: card.l10n.connectorActionDestructive
        }

        ColumnLayout {
            visible: card.pending
            Layout.fillWidth: true
            spacing: 8
            Text {
                objectName: "action-note-" + card.cardId
                Layout.fillWidth: true
                text: card.note
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5)
                color: Theme.inkMuted
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                PrimaryButton {
                    objectName: "action-confirmer-" + card.cardId
                    implicitHeight: 38
                    leftPadding: 16
                    rightPadding: 16
                    text: card.confirmLabel
                    loading: card.busy
                    enabled: card.buttonsEnabled
                    onClicked: card.controller.decide(card.cardId, true)
                }
                OutlinedButton {
                    objectName: "action-modifier-" + card.cardId
                    visible: card.editShown
                    implicitHeight: 38
                    leftPadding: 16
                    rightPadding: 16
                    text: card.l10n.connectorActionEdit
                    enabled: card.buttonsEnabled
                    onClicked: card.editRequested(card.cardId)
                }
                TextButton {
                    objectName: "action-refuser-" + card.cardId
                    implicitHeight: 38
                    text: card.l10n.connectorActionReject
                    enabled: card.buttonsEnabled
                    onClicked: card.controller.decide(card.cardId, false)
                }
            }
        }

        ColumnLayout {
            visible: !card.pending
            Layout.fillWidth: true
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                TavroIcon { name: card.statusIcon; size: 16; color: card.statusColor }
                Text {
                    objectName: "action-statut-" + card.cardId
                    Layout.fillWidth: true
                    text: card.statusText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(13, 500)
                    color: card.statusColor
                }
                ConnectorLinkButton {
                    objectName: "action-ouvrir-" + card.cardId
                    visible: card.openLabel !== ""
                    text: card.openLabel
                    textColor: Theme.accentInk
                    onClicked: card.controller.openResult(card.cardId)
                }
            }
            Text {
                objectName: "action-erreur-outil-" + card.cardId
                visible: card.toolError
                Layout.fillWidth: true
                text: card.l10n.connectorActionToolError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13)
                color: Theme.danger
            }
            PullRequestTextBox {
                objectName: "action-resultat-" + card.cardId
                visible: card.resultText !== ""
                Layout.fillWidth: true
                text: card.resultText
            }
        }
    }
}
