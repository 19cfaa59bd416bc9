import QtQuick
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Connectors
import Tavro.Core
import Tavro.PullRequests

// The connector action cards of one reply, in the reply's order.
ColumnLayout {
    id: root

    /// The reply's row (its connector actions).
    property MessageRow row
    property ApiClient api
    property ReplySessionController replies
    readonly property alias controller: cardsState

    spacing: 12
    Layout.fillWidth: true
    Layout.maximumWidth: 560

    ConnectorActionCardsController {
        id: cardsState
        row: root.row
        api: root.api
        replies: root.replies
    }
    // The pull-request details read their cards from this list.
    PullRequestCardsController {
        id: pullRequests
        row: root.row
    }

    Repeater {
        model: cardsState.cards
        delegate: ConnectorActionCardView {
            controller: cardsState
            pullRequestCards: pullRequests.cards
            onEditRequested: cardId => editDialog.openFor(cardId)
        }
    }

    ConnectorActionEditDialog {
        id: editDialog
        controller: cardsState
    }
}
