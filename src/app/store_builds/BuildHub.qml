import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// The open hub: the quota, the start notice without accounts, the apps
// (two columns from 720 px), the two account summaries and the guide.
// Pulling it down loads again.
BuildPage {
    id: hubPage
    objectName: "hub-ouvert"
    property StoreBuildController controller: null
    property StoreBuildHubController hub: null
    property var pages: null
    readonly property AppLocalizations l10n: L10n.l10n
    readonly property int columns: hub ? hub.columns(width - 48) : 1
    maxWidth: 760

    boundsBehavior: Flickable.DragOverBounds
    onDragEnded: if (contentY < -72 && controller) controller.reload()

    Rectangle {
        objectName: "build-quota"
        width: parent.width
        height: quotaRow.implicitHeight + 40
        radius: 20
        border.color: Theme.line
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.accentSoft }
            GradientStop { position: 1; color: Theme.surface }
        }
        RowLayout {
            id: quotaRow
            anchors.fill: parent
            anchors.margins: 20
            spacing: 16
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    Layout.fillWidth: true
                    text: hubPage.l10n.storeBuildHubTagline
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.serifFont(22)
                    color: Theme.ink
                }
                Text {
                    objectName: "quota-restant"
                    Layout.fillWidth: true
                    text: hubPage.hub ? hubPage.hub.quotaLeft : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(15, 600)
                    color: Theme.ink
                }
                Rectangle {
                    Layout.fillWidth: true
                    height: 6
                    radius: 3
                    color: Theme.line
                    Rectangle {
                        objectName: "quota-barre"
                        readonly property bool danger: hubPage.hub ? hubPage.hub.quotaDanger : false
                        height: parent.height
                        radius: 3
                        width: parent.width * (hubPage.hub ? hubPage.hub.quotaBar : 0)
                        x: hubPage.LayoutMirroring.enabled ? parent.width - width : 0
                        color: danger ? Theme.danger : Theme.accent
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: hubPage.hub ? hubPage.hub.quotaDetail : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(13)
                    color: Theme.inkMuted
                }
            }
            BuildHeroArt {
                visible: hubPage.Window.window ? hubPage.Window.window.width >= 560 : true
                size: 92
            }
        }
    }

    BuildNotice {
        objectName: "commencer-comptes"
        width: parent.width
        visible: hubPage.hub ? hubPage.hub.noAccounts : false
        tone: "accent"
        icon: "lock"
        title: hubPage.l10n.storeBuildStartTitle
        body: hubPage.l10n.storeBuildStartBody
        action: Component {
            PrimaryButton {
                objectName: "connecter-comptes"
                text: hubPage.l10n.storeBuildConnectAccounts
                onClicked: hubPage.pages.pushAccounts()
            }
        }
    }

    BuildSectionLabel { width: parent.width; text: hubPage.l10n.storeBuildAppsTitle }

    GridLayout {
        width: parent.width
        columns: hubPage.columns
        columnSpacing: 12
        rowSpacing: 12
        visible: appRepeater.count > 0
        Repeater {
            id: appRepeater
            model: hubPage.controller ? hubPage.controller.apps : null
            delegate: BuildAppCard {
                hub: hubPage.hub
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                onOpened: (appId) => hubPage.pages.pushAppScreen(appId, "")
            }
        }
        // A last row that is not full keeps an empty cell.
        Item {
            visible: hubPage.columns === 2 && appRepeater.count % 2 === 1
            Layout.fillWidth: true
            Layout.preferredWidth: 1
        }
    }
    BuildCard {
        objectName: "apps-vide"
        width: parent.width
        visible: appRepeater.count === 0
        title: hubPage.l10n.storeBuildAppsEmptyTitle
        subtitle: hubPage.l10n.storeBuildAppsEmptyBody
        trailing: BuildBadgeIcon { icon: "plus"; tone: "accent"; size: 36 }
    }

    BuildSectionLabel {
        width: parent.width
        text: hubPage.l10n.storeBuildAccountsTitle
        buttonText: hubPage.l10n.storeBuildAccountsManage
        onButtonClicked: hubPage.pages.pushAccounts()
    }
    GridLayout {
        width: parent.width
        columns: hubPage.columns
        columnSpacing: 12
        rowSpacing: 12
        Repeater {
            model: ["apple", "google"]
            delegate: BuildAccountSummary {
                required property string modelData
                kind: modelData
                summary: hubPage.hub ? (modelData === "apple" ? hubPage.hub.appleSummary : hubPage.hub.googleSummary) : ({})
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                onOpened: hubPage.pages.pushAccounts()
            }
        }
    }

    BuildSectionLabel { width: parent.width; text: hubPage.l10n.storeBuildHowTitle }
    BuildCard {
        width: parent.width
        Column {
            width: parent.width
            spacing: 4
            GuideStep { width: parent.width; number: 1; title: hubPage.l10n.storeBuildHow1Title; body: hubPage.l10n.storeBuildHow1Body }
            GuideStep { width: parent.width; number: 2; title: hubPage.l10n.storeBuildHow2Title; body: hubPage.l10n.storeBuildHow2Body }
            GuideStep { width: parent.width; number: 3; title: hubPage.l10n.storeBuildHow3Title; body: hubPage.l10n.storeBuildHow3Body; last: true }
        }
    }
}
