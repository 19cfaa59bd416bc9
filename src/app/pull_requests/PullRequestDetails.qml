import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.PullRequests

// The body of a pull-request card: where the change goes, what it says, the
// warnings while the card awaits a decision, the test result and every
// changed file with its diff. It only displays; the decision belongs to the
// card, which passes in the values to show and takes the include-tests choice.
ColumnLayout {
    id: root

    /// The reply's pull-request cards and the id of the one shown.
    property PullRequestCardListModel cards
    property string cardId
    /// The title and description to show: the person's edits, else the card's.
    property string title
    property string description
    /// The card awaits a decision.
    property bool pending: false
    /// The test result is added to the description.
    property bool includeTests: false
    /// The include-tests choice can be changed now.
    property bool includeTestsChangeable: false
    /// The person ticked or unticked the include box.
    signal includeTestsChangeRequested(bool include)

    readonly property alias details: details

    spacing: 10

    PullRequestDetailsController {
        id: details
        cards: root.cards
        cardId: root.cardId
        title: root.title
        description: root.description
        pending: root.pending
        includeTests: root.includeTests
    }

    PullRequestRow {
        objectName: "pr-depot-" + details.cardId
        label: L10n.l10n.connectorActionRepo
        value: details.repository
    }
    PullRequestRow {
        objectName: "pr-numero-" + details.cardId
        visible: details.commitMode
        label: L10n.l10n.pullRequestLabel
        value: details.pullRequestText
    }
    PullRequestRow {
        objectName: "pr-branches-" + details.cardId
        label: L10n.l10n.pullRequestBranches
        value: details.branches
        monospace: true
    }
    PullRequestRow {
        objectName: "pr-commit-" + details.cardId
        visible: details.commitMode
        label: L10n.l10n.pullRequestCommitMessage
        value: details.commitMessage
        maximumLines: 4
    }
    TextEdit {
        objectName: "pr-titre-" + details.cardId
        visible: !details.commitMode
        Layout.fillWidth: true
        text: details.title
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        font: Theme.uiFont(15, 600)
        color: Theme.ink
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    PullRequestTextBox {
        objectName: "pr-description-" + details.cardId
        visible: details.bodyShown
        Layout.fillWidth: true
        text: details.shownBody
    }
    PullRequestWarning {
        objectName: "pr-alerte-workflows-" + details.cardId
        visible: details.workflowWarning !== ""
        icon: "lock"
        text: details.workflowWarning
        color: Theme.danger
    }
    PullRequestWarning {
        objectName: "pr-alerte-secrets-" + details.cardId
        visible: details.secretWarning !== ""
        icon: "lock"
        text: details.secretWarning
        color: Theme.warm
    }
    PullRequestTestsView {
        objectName: "pr-tests-" + details.cardId
        visible: details.hasTests
        Layout.fillWidth: true
        details: details
        hasOption: details.hasTestsOption
        includeTests: root.includeTests
        changeable: root.pending && root.includeTestsChangeable
        onIncludeToggled: include => root.includeTestsChangeRequested(include)
    }
    Text {
        objectName: "pr-resume-" + details.cardId
        Layout.fillWidth: true
        Layout.topMargin: 2
        text: details.summary
        textFormat: Text.PlainText
        font: Theme.uiFont(13, 600)
        color: Theme.inkMuted
    }
    Repeater {
        model: details.files
        delegate: PullRequestFileView {
            required property int position
            objectName: "pr-fichier-" + root.details.cardId + "-" + position
            Layout.fillWidth: true
            startsUnfolded: root.details.filesStartUnfolded
        }
    }
}
