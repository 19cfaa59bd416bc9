import QtQuick
import QtQuick.Controls
import Tavro

// STAND-IN for the guest quota line until it lands: the questions left.
Label {
    id: line
    objectName: "guestQuotaLine"

    property ChatController chat: null

    text: chat && chat.guestQuestionsLeft >= 0 ? L10n.l10n.guestQuestionsLeft(chat.guestQuestionsLeft) : ""
    horizontalAlignment: Text.AlignHCenter
    font: Theme.uiFont(12)
    color: Theme.inkMuted
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
