import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// Linking a Google Play service account: a six-step guide beside the form
// (the .json key; its e-mail to invite once read). Closes with the new account.
BuildScreenFrame {
    id: screen
    objectName: "compte-google"
    title: l10n.storeBuildGoogleAddTitle

    readonly property alias form: accountForm
    StoreAccountFormController {
        id: accountForm
        store: "google"
        controller: screen.controller
        onAdded: (accountId, label) => screen.finish({ id: accountId, label: label })
    }
    onLeaving: accountForm.close()
    Component.onDestruction: accountForm.close()

    GuideAndForm {
        anchors.fill: parent
        intro: screen.l10n.storeBuildGoogleGuideIntro
        formTitle: screen.l10n.storeBuildGoogleFormTitle
        formKey: "formulaire-google"
        guideBody: Column {
            spacing: 0
            GuideStep {
                number: 1
                title: screen.l10n.storeBuildGoogleStep1Title
                body: screen.l10n.storeBuildGoogleStep1Body
                linkLabel: screen.l10n.storeBuildOpenGoogleCloud
                linkAddress: BuildViews.consoleAddress("googleCloudProject")
            }
            GuideStep {
                number: 2
                title: screen.l10n.storeBuildGoogleStep2Title
                body: screen.l10n.storeBuildGoogleStep2Body
                illustration: ConsoleMock {
                    trail: [screen.l10n.storeBuildUiApis, screen.l10n.storeBuildUiPlayApi]
                    actionLabel: screen.l10n.storeBuildUiEnable
                    lines: 1
                }
                linkLabel: screen.l10n.storeBuildOpenApiPage
                linkAddress: BuildViews.consoleAddress("playApi")
            }
            GuideStep {
                number: 3
                title: screen.l10n.storeBuildGoogleStep3Title
                body: screen.l10n.storeBuildGoogleStep3Body
                illustration: ConsoleMock {
                    trail: [screen.l10n.storeBuildUiIamAdmin, screen.l10n.storeBuildUiServiceAccounts]
                    actionLabel: screen.l10n.storeBuildUiCreateServiceAccount
                    lines: 1
                }
                linkLabel: screen.l10n.storeBuildOpenServiceAccounts
                linkAddress: BuildViews.consoleAddress("serviceAccounts")
            }
            GuideStep {
                number: 4
                title: screen.l10n.storeBuildGoogleStep4Title
                body: screen.l10n.storeBuildGoogleStep4Body
                illustration: ConsoleMock {
                    trail: [screen.l10n.storeBuildUiServiceAccounts, "tavro-build", screen.l10n.storeBuildUiKeys]
                    actionLabel: screen.l10n.storeBuildUiAddKey
                    lines: 1
                    selection: "JSON"
                }
            }
            GuideStep {
                number: 5
                title: screen.l10n.storeBuildGoogleStep5Title
                body: screen.l10n.storeBuildGoogleStep5Body
                illustration: ConsoleMock {
                    trail: ["Play Console", screen.l10n.storeBuildUiUsersPermissions]
                    actionLabel: screen.l10n.storeBuildUiInviteUsers
                    lines: 2
                }
                linkLabel: screen.l10n.storeBuildOpenPlayConsole
                linkAddress: BuildViews.consoleAddress("playConsoleUsers")
            }
            GuideStep {
                number: 6
                last: true
                title: screen.l10n.storeBuildGoogleStep6Title
                body: screen.l10n.storeBuildGoogleStep6Body
            }
        }
        formBody: ColumnLayout {
            spacing: 14
            BuildFilePickRow {
                Layout.fillWidth: true
                key: "fichier-json"
                label: screen.l10n.storeBuildGoogleJsonFile
                fileName: accountForm.fileName
                error: accountForm.fileError
                onPickRequested: accountForm.pick()
            }
            Text {
                Layout.fillWidth: true
                visible: accountForm.clientEmail !== ""
                text: screen.l10n.storeBuildGoogleEmailDetected
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13)
                color: Theme.inkMuted
            }
            CopyValueRow {
                objectName: "courriel-compte-service"
                Layout.fillWidth: true
                visible: accountForm.clientEmail !== ""
                monospace: true
                label: screen.l10n.storeBuildGoogleEmailLabel
                value: accountForm.clientEmail
            }
            AccountFormFooter {
                Layout.fillWidth: true
                form: accountForm
                buttonKey: "connecter-google"
                busyText: screen.l10n.storeBuildVerifyingGoogle
            }
        }
    }
}
