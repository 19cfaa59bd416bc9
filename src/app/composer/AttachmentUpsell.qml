import QtQuick
import QtQuick.Controls
import Tavro.Composer
import Tavro.Core

// Tells a guest that attaching files needs a free account.
AdaptiveSheet {
    id: sheet
    signal createAccount()

    objectName: "pieces-jointes-invite"
    maxWidth: 520

    Column {
        x: 24
        width: parent.width - 48
        topPadding: 24
        bottomPadding: 24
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
