import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Composer
import Tavro.Core

// The dialog that takes a video link and writes it into the composer text.
Dialog {
    id: dialog
    Overlay.modal: Scrim {}
    property ChatController chat

    objectName: "boite-lien-youtube"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(440, parent ? parent.width - 32 : 440)
    modal: true
    title: L10n.l10n.youtubeDialogTitle
    onAboutToShow: {
        links.prepare()
        field.text = ""
        field.forceActiveFocus()
    }

    function submit() {
        if (links.submit(field.text)) dialog.close()
    }

    VideoLinkController { id: links; chat: dialog.chat }

    contentItem: ColumnLayout {
        spacing: 10
        Text {
            Layout.fillWidth: true
            text: L10n.l10n.youtubeDialogBody
            wrapMode: Text.Wrap
            font: Theme.uiFont(14)
            color: Theme.ink
        }
        Text {
            Layout.fillWidth: true
            visible: links.limitLine !== ""
            text: links.limitLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.uiFont(12.5)
            color: Theme.inkMuted
        }
        TextField {
            id: field
            objectName: "champ-lien-youtube"
            Layout.fillWidth: true
            placeholderText: L10n.l10n.youtubeDialogHint
            inputMethodHints: Qt.ImhUrlCharactersOnly
            horizontalAlignment: TextInput.AlignLeft
            LayoutMirroring.enabled: false
            Accessible.name: L10n.l10n.youtubeDialogTitle
            onTextEdited: links.edited()
            onAccepted: dialog.submit()
        }
        Text {
            objectName: "erreur-lien-youtube"
            Layout.fillWidth: true
            visible: links.error !== ""
            text: links.error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.uiFont(12.5)
            color: Theme.danger
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "annuler-lien-youtube"
            text: L10n.l10n.cancel
            flat: true
            Accessible.name: text
            onClicked: dialog.close()
        }
        Button {
            objectName: "ajouter-lien-youtube"
            text: L10n.l10n.connectorsMcpAddAction
            highlighted: true
            Accessible.name: text
            onClicked: dialog.submit()
        }
    }
}
