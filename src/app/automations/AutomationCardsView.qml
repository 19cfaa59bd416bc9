import QtQuick
import QtQuick.Layouts
import Tavro

// The automation cards of a reply, one under the other.
Column {
    id: cards
    property MessageRow row: null
    spacing: 8

    AutomationCardListModel {
        id: model
        row: cards.row
    }

    Repeater {
        model: model
        AutomationCardView {
            required property string cardId
            required property string headline
            required property string title
            required property string summary
            required property string nextRun
            width: Math.min(520, cards.width > 0 ? cards.width : 520)
        }
    }
}
