import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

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
    Repeater {
        id: membersList
        model: card.console.members
        delegate: OrgMemberRow {
            console: card.console
            compact: card.compact
            onRemoveRequested: card.removeRequested(userId, label)
        }
    }
}
