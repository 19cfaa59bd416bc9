import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// Follows one build: its state and the cancel button, a failure and its
// remedy, the steps, the files and store results, the log and "Build
// again". It polls only while the window shows and no full screen covers it.
BuildScreenFrame {
    id: screen
    objectName: "progression-build"
    title: progress.title

    property string appId
    property string buildId
    readonly property alias progress: progress
    readonly property bool covered: StackView.status !== StackView.Active && StackView.status !== StackView.Activating

    BuildProgressScreenController {
        id: progress
        // Desktop Linux rarely reports an application hidden: the window's own state tells.
        foreground: screen.Window.window !== null && screen.Window.window.visible
                    && screen.Window.window.visibility !== Window.Minimized
        ticking: !screen.covered
        Component.onCompleted: {
            appId = screen.appId
            buildId = screen.buildId
            controller = screen.controller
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
        onWizardRequested: (appId) => screen.pages.pushAppWizard({ appId: appId }, () => actionsBridge.closed())
        onKeyCreatedDialogRequested: (appId) => keyCreated.openFor(appId, () => actionsBridge.closed())
        onStoreAppGuideRequested: (appId, storeKey) => storeAppGuide.openFor(appId, storeKey, () => actionsBridge.closed())
        onFinished: (action, succeeded) => progress.actionFinished(action, succeeded)
    }

    function again() {
        if (!progress.appKnown) return
        screen.pages.showBuildRunSheet(screen, screen.appId, "", screen.buildId, (newId) => {
            if (newId !== "" && screen.pages) screen.pages.replaceProgress(screen, screen.appId, newId)
        })
    }
    function errorAction(action) {
        switch (action) {
        case "retry": again(); break
        case "accounts": screen.pages.pushAccounts(); break
        case "settings": screen.pages.pushAppWizard({ appId: screen.appId }, null); break
        case "createGoogleApp": actionsBridge.run(screen.appId, "create_google_app", ""); break
        case "createAppleApp": actionsBridge.run(screen.appId, "create_apple_app", ""); break
        case "registerBundleId": actionsBridge.run(screen.appId, "register_bundle_id", ""); break
        }
    }

    BuildPage {
        anchors.fill: parent
        BuildProgressHeader {
            width: parent.width
            progress: progress
            onCancelRequested: cancelDialog.open()
        }
        Text {
            objectName: "erreur-suivi"
            width: parent.width
            visible: progress.pollErrorText !== ""
            text: progress.pollErrorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13.5)
            color: Theme.danger
        }
        BuildErrorCard {
            objectName: "echec-build"
            width: parent.width
            visible: progress.status === "failed"
            code: progress.errorCode
            fallback: progress.errorMessage
            acting: true
            busy: actionsBridge.running !== ""
            onActionRequested: (action) => screen.errorAction(action)
        }
        BuildCard {
            width: parent.width
            title: screen.l10n.storeBuildStepsTitle
            BuildStepsTimeline { width: parent.width; model: progress.steps }
        }
        BuildCard {
            objectName: "resultats"
            width: parent.width
            title: screen.l10n.searchResults
            BuildResultsView { width: parent.width; progress: progress }
        }
        BuildEventLog { width: parent.width; progress: progress }
        OutlinedButton {
            objectName: "relancer"
            // At the start edge, the right one in a right-to-left language.
            anchors.left: parent.left
            visible: !progress.active
            text: screen.l10n.storeBuildRetry
            onClicked: screen.again()
        }
    }

    AppDialog {
        id: cancelDialog
        objectName: "annuler-dialogue"
        title: screen.l10n.storeBuildCancelTitle
        defaultButton: keepGoing
        contentItem: Label {
            text: screen.l10n.storeBuildCancelBody
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(14)
            color: Theme.inkMuted
        }
        footer: DialogButtons {
            TextButton {
                id: keepGoing
                objectName: "continuer-build"
                text: screen.l10n.storeBuildKeepGoing
                onClicked: cancelDialog.close()
            }
            PrimaryButton {
                objectName: "confirmer-annulation"
                implicitHeight: 40
                fill: Theme.danger
                text: screen.l10n.storeBuildCancel
                onClicked: { cancelDialog.close(); progress.cancel() }
            }
        }
    }
    KeystoreCreatedDialog { id: keyCreated; controller: screen.controller }
    CreateStoreAppSheet { id: storeAppGuide; controller: screen.controller }
}
