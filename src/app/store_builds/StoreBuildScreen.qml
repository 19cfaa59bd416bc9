import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Creation
import Tavro.StoreBuilds

// The hub: by the controller's gate a spinner, the load error, the guest's
// invitation, the pause notice, or the open hub (quota, apps, accounts and
// the guide). Opened for a creation, it hands over once to that
// conversation's app, or to the wizard for a new one.
BuildScreenFrame {
    id: screen
    objectName: "hub-build"
    title: l10n.storeBuildTitle

    /// The creation it was opened for ({} from the menu).
    property var creation: ({})
    property SessionController session: null
    readonly property alias hub: hubState
    readonly property string gate: hubState.gate

    StoreBuildHubController {
        id: hubState
        controller: screen.controller
        session: screen.session
        creationTitle: screen.creation.title || ""
        conversationId: screen.creation.conversationId || ""
        creationMessageId: screen.creation.messageId || ""
        // After the current frame, and only while the hub still shows.
        onAppScreenRequested: (appId, messageId) => Qt.callLater(() => { if (screen.pages) screen.pages.pushAppScreen(appId, messageId) })
        onWizardRequested: (properties) => Qt.callLater(() => { if (screen.pages) screen.pages.pushAppWizard(properties, null) })
    }

    barActions: ToolButton {
        objectName: "ouvrir-comptes"
        visible: screen.gate === "open"
        Accessible.name: screen.l10n.storeBuildAccountsTitle
        PlainToolTip { visible: parent.hovered; text: screen.l10n.storeBuildAccountsTitle }
        onClicked: screen.pages.pushAccounts()
        TavroIcon { anchors.centerIn: parent; name: "person"; size: 20; color: Theme.ink }
    }

    BusyIndicator {
        anchors.centerIn: parent
        width: 32; height: 32
        visible: screen.gate === "loading"
        running: visible
    }

    BuildPitch {
        objectName: "build-erreur"
        anchors.fill: parent
        visible: screen.gate === "error"
        art: Component { BuildBadgeIcon { icon: "server"; tone: "muted"; size: 56 } }
        title: screen.l10n.storeBuildLoadFailedTitle
        body: hubState.errorBody
        PrimaryButton {
            objectName: "reessayer-build"
            width: parent.width
            text: screen.l10n.retry
            onClicked: screen.controller.reload()
        }
    }

    BuildPitch {
        objectName: "build-invite"
        anchors.fill: parent
        visible: screen.gate === "guest"
        art: Component { BuildHeroArt { size: 96 } }
        title: screen.l10n.storeBuildGuestTitle
        body: screen.l10n.storeBuildGuestBody
        PrimaryButton {
            objectName: "creer-compte-build"
            width: parent.width
            text: screen.l10n.guestCreateFreeAccount
            onClicked: StoreBuildRoute.requestAccount()
        }
        TextButton {
            objectName: "connexion-build"
            width: parent.width
            text: screen.l10n.signIn
            onClicked: StoreBuildRoute.requestAccount()
        }
    }

    BuildPitch {
        objectName: "build-pause"
        anchors.fill: parent
        visible: screen.gate === "disabled"
        art: Component { BuildBadgeIcon { icon: "clock"; tone: "muted"; size: 56 } }
        title: screen.l10n.storeBuildDisabledTitle
        body: screen.l10n.storeBuildDisabledBody
        OutlinedButton {
            objectName: "retour-pause"
            width: parent.width
            text: screen.l10n.back
            onClicked: screen.leave()
        }
    }

    Loader {
        anchors.fill: parent
        active: screen.gate === "open"
        sourceComponent: BuildHub { controller: screen.controller; hub: hubState; pages: screen.pages }
    }
}
