import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// The guide to creating the app once in the Play Console or App Store
// Connect, which no service can do for the person. It sends nothing: the
// check that follows tells whether the store app exists now.
BuildAdaptiveSheet {
    id: sheet
    maxWidth: 600
    property StoreBuildController controller: null
    property string storeKey: "google"
    property var values: ({})
    readonly property bool google: storeKey === "google"
    readonly property AppLocalizations l10n: L10n.l10n

    ChecklistActionsController { id: guide; controller: sheet.controller }

    function openFor(appId, store, done) {
        storeKey = store
        values = guide.storeAppGuide(appId, store)
        openWith(() => { if (done) done() })
    }

    Flickable {
        width: parent ? parent.width : implicitWidth
        implicitHeight: Math.min(column.implicitHeight + 48, 640)
        contentHeight: column.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        ColumnLayout {
            id: column
            objectName: "creer-app-" + sheet.storeKey
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 14
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                BuildBadgeIcon { icon: sheet.google ? "app" : "phone"; size: 36 }
                Text {
                    Layout.fillWidth: true
                    text: sheet.google ? sheet.l10n.storeBuildCreateGoogleTitle : sheet.l10n.storeBuildCreateAppleTitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.serifFont(20)
                    color: Theme.ink
                }
            }
            Text {
                Layout.fillWidth: true
                text: sheet.google ? sheet.l10n.storeBuildCreateGoogleIntro : sheet.l10n.storeBuildCreateAppleIntro
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13.5)
                color: Theme.inkMuted
            }
            // Google.
            Column {
                visible: sheet.google
                Layout.fillWidth: true
                spacing: 8
                GuideStep {
                    number: 1
                    title: sheet.l10n.storeBuildCreateGoogleStep1Title
                    body: sheet.l10n.storeBuildCreateGoogleStep1Body
                    linkLabel: sheet.l10n.storeBuildOpenPlayConsole
                    linkAddress: BuildViews.consoleAddress("playConsole")
                }
                GuideStep {
                    number: 2
                    title: sheet.l10n.storeBuildCreateGoogleStep2Title
                    body: sheet.l10n.storeBuildCreateGoogleStep2Body
                }
                CopyValueRow { width: parent.width; label: sheet.l10n.storeBuildValueAppName; value: sheet.values.name || "" }
                CopyValueRow { width: parent.width; label: sheet.l10n.storeBuildValueLanguage; value: sheet.values.language || "" }
                GuideStep {
                    number: 3
                    title: sheet.l10n.storeBuildCreateGoogleStep3Title
                    body: sheet.l10n.storeBuildCreateGoogleStep3Body
                }
                CopyValueRow { width: parent.width; label: sheet.l10n.storeBuildValuePackage; value: sheet.values.identifier || ""; monospace: true }
                GuideStep {
                    number: 4
                    last: true
                    title: sheet.l10n.storeBuildCreateGoogleStep4Title
                    body: sheet.l10n.storeBuildCreateGoogleStep4Body
                    illustration: ConsoleMock {
                        trail: [sheet.l10n.storeBuildUiTesting, sheet.l10n.storeBuildUiInternalTesting]
                        actionLabel: sheet.l10n.storeBuildUiCreateRelease
                        lines: 1
                    }
                }
            }
            // Apple.
            Column {
                visible: !sheet.google
                Layout.fillWidth: true
                spacing: 8
                GuideStep {
                    number: 1
                    title: sheet.l10n.storeBuildCreateAppleStep1Title
                    body: sheet.l10n.storeBuildCreateAppleStep1Body
                    illustration: ConsoleMock {
                        trail: [sheet.l10n.storeBuildUiApps]
                        actionLabel: sheet.l10n.storeBuildUiNewApp
                        lines: 1
                    }
                    linkLabel: sheet.l10n.storeBuildOpenAppStoreConnect
                    linkAddress: BuildViews.consoleAddress("appStoreConnectApps")
                }
                GuideStep {
                    number: 2
                    title: sheet.l10n.storeBuildCreateAppleStep2Title
                    body: sheet.l10n.storeBuildCreateAppleStep2Body
                }
                CopyValueRow { width: parent.width; label: sheet.l10n.storeBuildValueAppName; value: sheet.values.name || "" }
                CopyValueRow { width: parent.width; label: sheet.l10n.storeBuildValueLanguage; value: sheet.values.language || "" }
                CopyValueRow { width: parent.width; label: sheet.l10n.storeBuildValueBundleId; value: sheet.values.identifier || ""; monospace: true }
                CopyValueRow { width: parent.width; label: sheet.l10n.storeBuildValueSku; value: sheet.values.identifier || ""; monospace: true }
                GuideStep {
                    number: 3
                    last: true
                    title: sheet.l10n.storeBuildCreateAppleStep3Title
                    body: sheet.l10n.storeBuildCreateAppleStep3Body
                }
            }
            PrimaryButton {
                objectName: "creer-app-fait"
                Layout.fillWidth: true
                text: sheet.l10n.storeBuildCreatedDone
                Accessible.name: text
                onClicked: sheet.finish(true)
            }
        }
    }
}
