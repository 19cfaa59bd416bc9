import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Organizations

// The members, owners first, each with the week's usage, the role and the
// removal the viewer may use on that row.
SettingsCard {
    id: card
    objectName: "org-membres"
    required property OrganizationConsoleController console
    signal removeRequested(string userId, string label)
    readonly property bool compact: console.compactRows(width)

    padding: 6

    Text {
        objectName: "org-membres-vide"
        visible: membersList.count === 0
        Layout.fillWidth: true
        Layout.margins: 12
        text: L10n.l10n.orgMembersEmpty
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(13.5)
        color: Theme.inkMuted
    }
    // Built as they show: an organization may hold thousands of members.
    PageListView {
        id: membersList
        objectName: "org-membres-liste"
        Layout.fillWidth: true
        model: card.console.members
        cutNote: card.console.membersCutNote
        delegate: OrgMemberRow {
            width: membersList.width
            console: card.console
            compact: card.compact
            onRemoveRequested: card.removeRequested(userId, label)
        }
    }
}
