import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Organizations

// The organization page: the guest notice, the loading and failure states,
// for a person without organization the pitch or the creation form, the
// console of owners and admins and the member view.
ColumnLayout {
    id: page
    objectName: "section-organisation"

    property Item host
    readonly property AppLocalizations l10n: L10n.l10n
    readonly property string face: sectionState.pageName

    spacing: 12

    OrganizationSectionController {
        id: sectionState
        session: page.host ? page.host.session : null
        chat: page.host ? page.host.chat : null
        drafts: page.host ? page.host.drafts : null
    }
    Component.onCompleted: sectionState.begin()

    SettingsGuestUpsell {
        visible: page.face === "guest"
        message: page.l10n.guestUpsellOrganization
        onAccountRequested: page.host.accountRequested()
    }

    BusyIndicator {
        objectName: "organisation-chargement"
        Layout.alignment: Qt.AlignHCenter
        visible: page.face === "loading"
        running: visible
    }

    SettingsCard {
        objectName: "organisation-erreur"
        visible: page.face === "failed"
        padding: 18
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                Layout.fillWidth: true
                text: sectionState.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13.5)
                color: Theme.ink
            }
            TextButton {
                objectName: "organisation-reessayer"
                text: page.l10n.retry
                onClicked: sectionState.retry()
            }
        }
    }

    TeamPitch {
        visible: page.face === "pitch"
        minSeats: sectionState.minSeats
        unavailable: sectionState.unavailable
        onCreate: sectionState.openForm()
    }

    Loader {
        Layout.fillWidth: true
        // The form's state lives only while it shows.
        active: page.face === "form"
        visible: active
        sourceComponent: CreateOrganizationForm {
            section: sectionState
        }
    }

    OrganizationConsoleController {
        id: consoleState
        section: sectionState
    }
    OrgActionDialogs {
        id: actionDialogs
        section: sectionState
        console: consoleState
    }

    Loader {
        Layout.fillWidth: true
        active: page.face === "organization" && consoleState.manages
        visible: active
        sourceComponent: OrganizationConsole {
            section: sectionState
            console: consoleState
            dialogs: actionDialogs
            onFullScreenRequested: consolePage.open()
        }
    }
    Loader {
        Layout.fillWidth: true
        active: page.face === "organization" && !consoleState.manages
        visible: active
        sourceComponent: OrgMemberView {
            console: consoleState
            onLeaveRequested: actionDialogs.askLeave()
        }
    }
    OrgConsolePage {
        id: consolePage
        section: sectionState
        console: consoleState
        dialogs: actionDialogs
    }
}
