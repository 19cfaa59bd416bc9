import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// Registers an app for store builds, or edits one, step by step. Every
// rule is the controller's; this screen lays the steps out, and opens what
// the check step's actions ask for (account forms, dialogs, guides).
BuildScreenFrame {
    id: screen
    objectName: "assistant-app"
    title: wizard.title

    property string appId
    property string initialName
    property string conversationId
    property string messageId
    property string userName
    property string userEmail
    property string locale
    readonly property alias wizard: wizard
    readonly property bool wide: width >= 900
    // A new step starts at its top, not where the one before was scrolled.
    readonly property int shownStep: wizard.step
    onShownStepChanged: page.contentY = 0

    BuildAppWizardController {
        id: wizard
        onCloseRequested: screen.leave()
        onFinished: (savedId, created) => {
            if (created && screen.pages && screen.pages.showBuiltApp) screen.pages.showBuiltApp(screen, savedId)
            else screen.finish(savedId)
        }
    }
    ChecklistActionsController {
        id: actionsBridge
        controller: screen.controller
        onAccountFormRequested: (storeKey) => {
            const done = (account) => actionsBridge.accountFormClosed(account ? account.id : "")
            if (storeKey === "apple") screen.pages.addAppleAccount(done)
            else screen.pages.addGoogleAccount(done)
        }
        onKeyCreatedDialogRequested: (appId) => keyCreated.openFor(appId, () => actionsBridge.closed())
        onStoreAppGuideRequested: (appId, storeKey) => storeAppGuide.openFor(appId, storeKey, () => actionsBridge.closed())
        // The wizard is already open: its own identity step stands in.
        onWizardRequested: { wizard.requestGo(0); actionsBridge.closed() }
    }
    Component.onCompleted: wizard.open(actionsBridge, { appId: appId, initialName: initialName,
                                                  conversationId: conversationId, messageId: messageId,
                                                  userName: userName, userEmail: userEmail, locale: locale })

    function connect(storeKey) {
        const done = (account) => { if (account) wizard.setAccount(storeKey, account.id) }
        if (storeKey === "apple") screen.pages.addAppleAccount(done)
        else screen.pages.addGoogleAccount(done)
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        visible: wizard.ready
        WizardStepRail {
            visible: screen.wide
            wizard: wizard
            Layout.preferredWidth: 250
            Layout.fillHeight: true
        }
        Rectangle {
            visible: screen.wide
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: Theme.line
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0
            BuildPage {
                id: page
                objectName: "etape-" + ["identity", "look", "stores", "listing", "key", "check"][wizard.step]
                Layout.fillWidth: true
                Layout.fillHeight: true
                maxWidth: 680
                Column {
                    visible: !screen.wide
                    width: parent.width
                    spacing: 8
                    Text {
                        objectName: "etape-numero"
                        width: parent.width
                        text: wizard.stepText
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.uiFont(13)
                        color: Theme.inkMuted
                    }
                    ProgressBar {
                        width: parent.width
                        value: wizard.stepCount > 0 ? wizard.stepNumber / wizard.stepCount : 0
                        Accessible.name: wizard.stepText
                    }
                }
                Text {
                    width: parent.width
                    text: wizard.stepTitleText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.serifFont(26)
                    color: Theme.ink
                }
                Loader {
                    width: parent.width
                    sourceComponent: [identityStep, lookStep, storesStep, listingStep, keyStep, checkStep][wizard.step]
                }
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: Theme.line
            }
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 68
                RowLayout {
                    width: Math.min(680, parent.width - 48)
                    anchors.centerIn: parent
                    OutlinedButton {
                        objectName: "etape-precedente"
                        visible: wizard.stepNumber > 1
                        enabled: !wizard.saving
                        text: screen.l10n.back
                        Accessible.name: text
                        onClicked: wizard.requestBack()
                    }
                    Item { Layout.fillWidth: true }
                    PrimaryButton {
                        objectName: "etape-suivante"
                        enabled: !wizard.saving
                        loading: wizard.saving
                        text: wizard.saving ? screen.l10n.storeBuildSaving
                              : wizard.lastStep ? screen.l10n.storeBuildFinish : screen.l10n.storeBuildContinue
                        Accessible.name: text
                        onClicked: wizard.requestNext()
                    }
                }
            }
        }
    }

    Component {
        id: identityStep
        WizardIdentityStep { wizard: screen.wizard }
    }
    Component {
        id: lookStep
        WizardLookStep { wizard: screen.wizard }
    }
    Component {
        id: storesStep
        WizardStoresStep { wizard: screen.wizard; onConnectRequested: (storeKey) => screen.connect(storeKey) }
    }
    Component {
        id: listingStep
        WizardListingStep { wizard: screen.wizard }
    }
    Component {
        id: keyStep
        BuildCard {
            title: screen.l10n.storeBuildKeyTitle
            visible: wizard.savedId !== ""
            KeystoreSection {
                width: parent.width
                controller: screen.controller
                appId: wizard.savedId
                pages: screen.pages
            }
        }
    }
    Component {
        id: checkStep
        WizardCheckStep { wizard: screen.wizard; actions: actionsBridge }
    }
    KeystoreCreatedDialog { id: keyCreated; controller: screen.controller }
    CreateStoreAppSheet { id: storeAppGuide; controller: screen.controller }
}
