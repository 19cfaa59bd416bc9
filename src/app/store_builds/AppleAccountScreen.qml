import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// Linking an App Store Connect API key: a five-step guide beside the form
// (the .p8 file, Key ID, Issuer ID). Closes with the new account.
BuildScreenFrame {
    id: screen
    objectName: "compte-apple"
    title: l10n.storeBuildAppleAddTitle

    readonly property alias form: accountForm
    StoreAccountFormController {
        id: accountForm
        store: "apple"
        controller: screen.controller
        onAdded: (accountId, label) => screen.finish({ id: accountId, label: label })
    }
    onLeaving: accountForm.close()
    Component.onDestruction: accountForm.close()

    GuideAndForm {
        anchors.fill: parent
        intro: screen.l10n.storeBuildAppleGuideIntro
        formTitle: screen.l10n.storeBuildAppleFormTitle
        formKey: "formulaire-apple"
        guideBody: Column {
            spacing: 0
            GuideStep {
                number: 1
                title: screen.l10n.storeBuildAppleStep1Title
                body: screen.l10n.storeBuildAppleStep1Body
                linkLabel: screen.l10n.storeBuildOpenAppStoreConnect
                linkAddress: BuildViews.consoleAddress("appStoreConnectKeys")
            }
            GuideStep {
                number: 2
                title: screen.l10n.storeBuildAppleStep2Title
                body: screen.l10n.storeBuildAppleStep2Body
                illustration: ConsoleMock {
                    trail: [screen.l10n.storeBuildUiUsersAccess, screen.l10n.storeBuildUiIntegrations, screen.l10n.storeBuildUiAscApi]
                    lines: 2
                }
            }
            GuideStep {
                number: 3
                title: screen.l10n.storeBuildAppleStep3Title
                body: screen.l10n.storeBuildAppleStep3Body
                illustration: ConsoleMock {
                    trail: [screen.l10n.storeBuildUiAscApi, screen.l10n.storeBuildUiTeamKeys]
                    actionLabel: screen.l10n.storeBuildUiGenerateKey
                    lines: 1
                    selection: screen.l10n.storeBuildUiAppManager
                }
            }
            GuideStep {
                number: 4
                title: screen.l10n.storeBuildAppleStep4Title
                body: screen.l10n.storeBuildAppleStep4Body
                illustration: ConsoleMock {
                    trail: [screen.l10n.storeBuildUiTeamKeys, "Tavro"]
                    actionLabel: screen.l10n.storeBuildUiDownload
                    lines: 1
                    selection: screen.l10n.storeBuildUiKeyIdIssuer
                }
            }
            GuideStep {
                number: 5
                last: true
                title: screen.l10n.storeBuildAppleStep5Title
                body: screen.l10n.storeBuildAppleStep5Body
            }
        }
        formBody: ColumnLayout {
            spacing: 14
            BuildFilePickRow {
                Layout.fillWidth: true
                key: "fichier-p8"
                label: screen.l10n.storeBuildAppleKeyFile
                fileName: accountForm.fileName
                error: accountForm.fileError
                onPickRequested: accountForm.pick()
            }
            AccountFormField {
                Layout.fillWidth: true
                key: "champ-key-id"
                label: screen.l10n.storeBuildAppleKeyId
                hint: screen.l10n.storeBuildAppleKeyIdHint
                error: accountForm.keyIdError
                value: accountForm.keyId
                input.inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
                onEdited: (typed) => accountForm.editKeyId(typed)
            }
            AccountFormField {
                Layout.fillWidth: true
                key: "champ-issuer-id"
                label: screen.l10n.storeBuildAppleIssuerId
                hint: screen.l10n.storeBuildAppleIssuerIdHint
                error: accountForm.issuerIdError
                value: accountForm.issuerId
                onEdited: (typed) => accountForm.issuerId = typed
            }
            AccountFormFooter {
                Layout.fillWidth: true
                form: accountForm
                buttonKey: "connecter-apple"
                busyText: screen.l10n.storeBuildVerifyingApple
            }
        }
    }
}
