import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.Organizations

// Transfer and delete for the owner; leave for anybody else.
SettingsCard {
    id: card
    objectName: "org-zone-danger"
    required property OrganizationConsoleController console
    signal transferRequested()
    signal deleteRequested()
    signal leaveRequested()

    SettingsRow {
        objectName: "transferer"
        visible: card.console.isOwner
        enabled: card.console.busy === ""
        glyph: "person"
        title: L10n.l10n.orgTransfer
        subtitle: L10n.l10n.orgTransferDetail
        onClicked: card.transferRequested()
    }
    SettingsRow {
        objectName: "supprimer-organisation"
        visible: card.console.isOwner
        enabled: card.console.busy === ""
        divider: true
        danger: true
        glyph: "trash"
        title: L10n.l10n.orgDelete
        subtitle: L10n.l10n.orgDeleteDetail
        onClicked: card.deleteRequested()
    }
    SettingsRow {
        objectName: "quitter-organisation"
        visible: !card.console.isOwner
        enabled: card.console.busy === ""
        danger: true
        glyph: "logout"
        title: L10n.l10n.orgLeave
        subtitle: L10n.l10n.orgLeaveDetail
        onClicked: card.leaveRequested()
    }
}
