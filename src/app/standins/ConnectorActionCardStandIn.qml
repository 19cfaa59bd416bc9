import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// STAND-IN for the connector action cards of a reply, drawn by the
// connectors feature once it lands. Until then it draws the pull-request
// cards only: the card's header and PullRequestDetails as its body, without
// the decision buttons; other cards draw nothing.
ColumnLayout {
    id: root

    /// The reply's row (its connector actions).
    property MessageRow row

    spacing: 12
    Layout.fillWidth: true
    Layout.maximumWidth: 720

    PullRequestCardsController {
        id: pullRequests
        row: root.row
    }

    Repeater {
        model: pullRequests.cards
        delegate: Rectangle {
            id: cardView

            required property string cardId
            required property string header
            required property string title
            required property string description
            required property bool pending
            required property bool includeTests

            objectName: "action-connecteur-" + cardId
            Layout.fillWidth: true
            implicitHeight: body.implicitHeight + 28
            radius: 12
            color: Theme.surface
            border.width: 1
            border.color: Theme.line

            ColumnLayout {
                id: body
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 14
                spacing: 12

                Text {
                    Layout.fillWidth: true
                    text: cardView.header
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.uiFont(14, 600)
                    color: Theme.ink
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                PullRequestDetails {
                    Layout.fillWidth: true
                    cards: pullRequests.cards
                    cardId: cardView.cardId
                    title: cardView.title
                    description: cardView.description
                    pending: cardView.pending
                    includeTests: cardView.includeTests
                    includeTestsChangeable: cardView.pending
                    onIncludeTestsChangeRequested: include => pullRequests.setIncludeTests(cardView.cardId, include)
                }
            }
        }
    }
}
