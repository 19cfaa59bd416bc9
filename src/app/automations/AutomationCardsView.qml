import QtQuick
import QtQuick.Layouts
import Tavro.Automations
import Tavro.Chat
import Tavro.Core

// The automation cards of a reply, one under the other.
Column {
    id: cards
    property MessageRow row: null
    spacing: 8

    AutomationCardListModel {
        id: cardRows
        row: cards.row
    }

    Repeater {
        model: cardRows
        // Bound from the row, not redeclared: a redeclared property would
        // shadow the card's own, which its views read.
        AutomationCardView {
            required property var model
            cardId: model.cardId
            headline: model.headline
            title: model.title
            summary: model.summary
            nextRun: model.nextRun
            width: Math.min(520, cards.width > 0 ? cards.width : 520)
        }
    }
}
