import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// The last step before a build: files to make, where to send them, the
// month's quota and the start. It closes with the started build's id, or
// with nothing when cancelled or dismissed.
BuildAdaptiveSheet {
    id: sheet
    maxWidth: 560
    property StoreBuildController controller: null
    property var pages: null
    property string appId
    property string messageId
    /// The build to repeat ("" for none).
    property string previousBuildId
    readonly property alias run: runState
    readonly property AppLocalizations l10n: L10n.l10n

    BuildRunSheetController {
        id: runState
        // The build to repeat first: the first choices are made once both the controller and the app are known.
        Component.onCompleted: {
            previousBuildId = sheet.previousBuildId
            messageId = sheet.messageId
            controller = sheet.controller
            appId = sheet.appId
        }
        onStarted: (buildId) => sheet.finish(buildId)
    }

    ColumnLayout {
        objectName: "lancer-compilation"
        width: parent.width
        spacing: 12
        visible: runState.known
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 24
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 12
            AppIconView {
                name: runState.appName
                address: runState.iconUrl
                themeColor: runState.themeColor
                backgroundColor: runState.backgroundColor
                size: 44
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text { Layout.fillWidth: true; text: runState.title; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; font: Theme.displayFont(19); color: Theme.ink }
                Text { Layout.fillWidth: true; text: runState.versionText; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(13.5); color: Theme.inkMuted }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 8
            Text {
                visible: targetRepeater.shown > 0
                text: sheet.l10n.storeBuildRunFiles
                textFormat: Text.PlainText
                font: Theme.uiFont(13, 600)
                color: Theme.inkMuted
            }
            Repeater {
                id: targetRepeater
                readonly property int shown: (runState.targets.android_aab && runState.targets.android_aab.offered ? 2 : 0)
                                             + (runState.targets.ios_ipa && runState.targets.ios_ipa.offered ? 1 : 0)
                model: ["android_aab", "android_apk", "ios_ipa"]
                delegate: BuildChoiceRow {
                    required property string modelData
                    readonly property var target: runState.targets[modelData] || ({})
                    objectName: "cible-" + modelData
                    Layout.fillWidth: true
                    visible: target.offered === true
                    iconName: modelData === "ios_ipa" ? "phone" : "app"
                    title: target.title || ""
                    subtitle: target.subtitle || ""
                    checked: target.ticked === true
                    enabled: target.available === true && !runState.busy
                    onToggled: runState.toggleTarget(modelData)
                }
            }
            Text {
                visible: runState.showPublish
                Layout.topMargin: 4
                text: sheet.l10n.storeBuildRunPublish
                textFormat: Text.PlainText
                font: Theme.uiFont(13, 600)
                color: Theme.inkMuted
            }
            BuildChoiceRow {
                objectName: "publier-google"
                Layout.fillWidth: true
                visible: runState.google.offered === true
                switchRow: true
                iconName: "app"
                title: runState.google.title || ""
                subtitle: runState.google.subtitle || ""
                checked: runState.google.on === true
                enabled: runState.google.enabled === true
                onToggled: runState.toggleGoogle()
            }
            BuildChoiceRow {
                objectName: "publier-apple"
                Layout.fillWidth: true
                visible: runState.apple.offered === true
                switchRow: true
                iconName: "paperPlane"
                title: runState.apple.title || ""
                subtitle: runState.apple.subtitle || ""
                checked: runState.apple.on === true
                enabled: runState.apple.enabled === true
                onToggled: runState.toggleApple()
            }
            Rectangle {
                objectName: "quota-lancement"
                Layout.fillWidth: true
                Layout.topMargin: 4
                implicitHeight: quotaLine.implicitHeight + 24
                radius: 14
                color: Theme.surfaceMuted
                readonly property bool danger: runState.quotaDanger
                RowLayout {
                    id: quotaLine
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 10
                    TavroIcon { objectName: "jauge-quota"; name: "gauge"; size: 18; color: runState.quotaDanger ? Theme.danger : Theme.inkMuted }
                    Text { Layout.fillWidth: true; text: runState.quotaText; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(13); color: Theme.ink }
                }
            }
            BuildNotice {
                objectName: "verification-bloquante"
                Layout.fillWidth: true
                visible: runState.blockedLines !== ""
                tone: "danger"
                icon: "check"
                title: sheet.l10n.storeBuildRunBlocked
                body: runState.blockedLines
            }
            BuildErrorCard {
                objectName: "echec-lancement"
                Layout.fillWidth: true
                visible: runState.failed
                code: runState.errorCode
                fallback: runState.errorMessage
            }
            Text {
                objectName: "aucune-cible"
                visible: runState.noTarget
                Layout.fillWidth: true
                text: sheet.l10n.storeBuildRunNoTarget
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13.5)
                color: Theme.danger
            }
            PrimaryButton {
                objectName: "demarrer-compilation"
                Layout.fillWidth: true
                enabled: runState.startEnabled
                loading: runState.busy
                text: runState.busy ? sheet.l10n.storeBuildRunStarting : sheet.l10n.storeBuildRunStart
                onClicked: runState.start()
            }
            TextButton {
                objectName: "annuler-lancement"
                Layout.fillWidth: true
                Layout.bottomMargin: 16
                text: sheet.l10n.cancel
                onClicked: sheet.close()
            }
        }
    }
}
