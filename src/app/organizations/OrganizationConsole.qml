import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.Organizations

// The console of owners and admins: one column in the settings window, two
// on the console page from 860 wide (a 360-wide right column).
Item {
    id: console_
    objectName: "org-console"
    required property OrganizationSectionController section
    required property OrganizationConsoleController console
    required property OrgActionDialogs dialogs
    property bool onPage: false
    signal fullScreenRequested()

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property bool two: onPage && console.twoColumns(width)
    implicitHeight: two ? Math.max(left.implicitHeight, right.implicitHeight) : single.implicitHeight

    component Header: OrgHeaderCard {
        console: console_.console
        fullScreenOffered: console_.console.fullScreenOffered(console_.Window.width, console_.onPage)
        onRenameRequested: console_.dialogs.askRename()
        onFullScreenRequested: console_.fullScreenRequested()
    }
    component Members: ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        SettingsGroupLabel { text: console_.console.membersTitle }
        OrgMembersCard {
            console: console_.console
            onRemoveRequested: (userId, label) => console_.dialogs.askRemove(userId, label)
        }
    }
    component Invitations: ColumnLayout {
        Layout.fillWidth: true
        visible: console_.console.hasInvitations
        spacing: 6
        SettingsGroupLabel { text: console_.l10n.orgInvitationsTitle }
        OrgInvitationsCard {
            console: console_.console
            onRevokeRequested: (invitationId, email) => console_.dialogs.askRevoke(invitationId, email)
        }
    }
    component Invite: ColumnLayout {
        Layout.fillWidth: true
        visible: console_.console.isOwner
        spacing: 6
        SettingsGroupLabel { text: console_.l10n.orgInviteTitle }
        Loader {
            Layout.fillWidth: true
            // The form's state lives only while the owner sees it.
            active: console_.console.isOwner
            sourceComponent: OrgInviteForm { section: console_.section }
        }
    }
    component Billing: ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        SettingsGroupLabel { text: console_.l10n.orgBillingTitle }
        OrgBillingCard { console: console_.console }
    }
    component Danger: ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        SettingsGroupLabel { text: console_.l10n.orgDangerTitle }
        OrgDangerZone {
            console: console_.console
            onTransferRequested: console_.dialogs.askTransfer()
            onDeleteRequested: console_.dialogs.askDelete()
            onLeaveRequested: console_.dialogs.askLeave()
        }
    }

    ColumnLayout {
        id: single
        visible: !console_.two
        width: parent.width
        spacing: 12
        Loader { Layout.fillWidth: true; active: !console_.two; sourceComponent: ColumnLayout {
            spacing: 12
            Header {}
            Invite {}
            Members {}
            Invitations {}
            Billing {}
            Danger {}
        } }
    }
    RowLayout {
        visible: console_.two
        width: parent.width
        spacing: 20
        ColumnLayout {
            id: left
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 12
            Loader { Layout.fillWidth: true; active: console_.two; sourceComponent: ColumnLayout {
                spacing: 12
                Header {}
                Members {}
                Invitations {}
            } }
        }
        ColumnLayout {
            id: right
            Layout.preferredWidth: 360
            Layout.maximumWidth: 360
            Layout.alignment: Qt.AlignTop
            spacing: 12
            Loader { Layout.fillWidth: true; active: console_.two; sourceComponent: ColumnLayout {
                spacing: 12
                Invite {}
                Billing {}
                Danger {}
            } }
        }
    }
}
