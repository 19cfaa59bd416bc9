import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// The wizard's stores step: Google Play (account, track, release) and the
// App Store (account, TestFlight), each only when its platform is on.
Column {
    id: step
    property BuildAppWizardController wizard: null
    signal connectRequested(string storeKey)
    readonly property AppLocalizations l10n: L10n.l10n
    width: parent ? parent.width : implicitWidth
    spacing: 16

    BuildCard {
        objectName: "carte-google"
        visible: step.wizard.buildAndroid
        title: step.l10n.storeBuildGooglePlay
        subtitle: step.l10n.storeBuildGoogleOptional
        trailing: Component { BuildBadgeIcon { icon: "app"; size: 36 } }
        WizardAccountPicker {
            wizard: step.wizard
            storeKey: "google"
            onConnectRequested: step.connectRequested("google")
        }
        BuildSectionLabel { text: step.l10n.storeBuildGoogleTrack }
        Text {
            width: parent.width
            text: step.l10n.storeBuildGoogleTrackHelp
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13)
            color: Theme.inkMuted
        }
        Repeater {
            model: [{ key: "internal", label: step.l10n.storeBuildTrackInternal, help: step.l10n.storeBuildTrackInternalHelp },
                    { key: "alpha", label: step.l10n.storeBuildTrackAlpha, help: step.l10n.storeBuildTrackAlphaHelp },
                    { key: "beta", label: step.l10n.storeBuildTrackBeta, help: step.l10n.storeBuildTrackBetaHelp },
                    { key: "production", label: step.l10n.storeBuildTrackProduction, help: step.l10n.storeBuildTrackProductionHelp }]
            delegate: WizardChoiceCard {
                required property var modelData
                objectName: "piste-" + modelData.key
                label: modelData.label
                help: modelData.help
                chosen: step.wizard.googleTrack === modelData.key
                onChose: step.wizard.setGoogleTrack(modelData.key)
            }
        }
        BuildSectionLabel { text: step.l10n.storeBuildReleaseLabel }
        Repeater {
            model: [{ key: "draft", label: step.l10n.storeBuildReleaseDraft, help: step.l10n.storeBuildReleaseDraftHelp },
                    { key: "completed", label: step.l10n.storeBuildReleaseCompleted, help: step.l10n.storeBuildReleaseCompletedHelp }]
            delegate: WizardChoiceCard {
                required property var modelData
                objectName: "envoi-" + modelData.key
                label: modelData.label
                help: modelData.help
                chosen: step.wizard.releaseStatus === modelData.key
                onChose: step.wizard.setReleaseStatus(modelData.key)
            }
        }
    }
    BuildNotice {
        visible: !step.wizard.buildAndroid
        tone: "muted"
        body: step.l10n.storeBuildAndroidOff
    }
    BuildCard {
        objectName: "carte-apple"
        visible: step.wizard.buildIos
        title: step.l10n.storeBuildAppStore
        subtitle: step.l10n.storeBuildAppleRequired
        trailing: Component { BuildBadgeIcon { icon: "phone"; size: 36 } }
        WizardAccountPicker {
            wizard: step.wizard
            storeKey: "apple"
            onConnectRequested: step.connectRequested("apple")
        }
        BuildNotice {
            tone: "accent"
            icon: "rocket"
            title: step.l10n.storeBuildTestFlight
            body: step.l10n.storeBuildAppleTestflightHelp
        }
    }
    BuildNotice {
        visible: !step.wizard.buildIos
        tone: "muted"
        body: step.l10n.storeBuildIosOff
    }
}
