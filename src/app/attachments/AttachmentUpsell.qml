import QtQuick
import QtQuick.Controls
import Tavro

// Tells a guest that attaching files needs a free account.
Popup {
    id: sheet
    Overlay.modal: Scrim {}
    signal createAccount()

    objectName: "pieces-jointes-invite"
    parent: Overlay.overlay
    modal: true
    width: parent ? Math.min(parent.width, 520) : 520
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 24
    background: Rectangle { color: Theme.surface; radius: 20 }

    contentItem: Column {
        spacing: 12
        Rectangle {
            width: 48
            height: 48
            radius: 14
            color: Theme.accentSoft
            TavroIcon { anchors.centerIn: parent; name: "attach"; size: 22; color: Theme.accent }
        }
        Text {
            width: parent.width
            text: L10n.l10n.attachGuestTitle
            wrapMode: Text.Wrap
            font: Theme.uiFont(18, Font.DemiBold)
            color: Theme.ink
        }
        Text {
            width: parent.width
            text: L10n.l10n.attachGuestDetail
            wrapMode: Text.Wrap
            font: Theme.uiFont(14)
            color: Theme.inkMuted
        }
        PrimaryButton {
            objectName: "creer-compte-pieces"
            width: parent.width
            text: L10n.l10n.guestCreateFreeAccount
            onClicked: {
                sheet.close()
                sheet.createAccount()
            }
        }
        TextButton {
            objectName: "plus-tard-pieces"
            anchors.horizontalCenter: parent.horizontalCenter
            text: L10n.l10n.later
            onClicked: sheet.close()
        }
    }
}
