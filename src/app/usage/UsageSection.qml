import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Usage

// The usage page: the plan, the meters, the forecast, the credit balance,
// the offered resets and the included answer tiers.
ColumnLayout {
    id: page
    objectName: "section-utilisation"

    property Item host
    readonly property AppLocalizations l10n: L10n.l10n

    spacing: 12

    UsageSectionController {
        id: usage
        session: page.host ? page.host.session : null
        conversations: page.host && page.host.chat ? page.host.chat.conversations : null
    }

    property string asked

    // Plan card.
    SettingsCard {
        padding: 18
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Text {
                text: page.l10n.planCurrent
                textFormat: Text.PlainText
                font: Theme.uiFont(12, 600)
                color: Theme.inkMuted
            }
            Text {
                objectName: "forfait-nom"
                Layout.fillWidth: true
                text: usage.planName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.serifFont(26)
                color: Theme.ink
            }
            Text {
                Layout.fillWidth: true
                text: usage.planDetail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13.5)
                color: Theme.inkMuted
            }
            OutlinedButton {
                objectName: "gerer-forfait"
                Layout.topMargin: 6
                visible: usage.managePlan
                text: page.l10n.billingManagePlan
                onClicked: page.host.goToSection("billing")
            }
        }
    }

    SettingsGuestUpsell {
        visible: usage.guest
        message: page.l10n.guestUpsellPlan
        onAccountRequested: page.host.accountRequested()
    }

    SettingsGroupLabel { text: page.l10n.usageLimitsTitle }
    SettingsCard {
        padding: 18
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 18
            UsageMeter { objectName: "jauge-session"; Layout.fillWidth: true; view: usage.sessionMeter }
            UsageMeter { objectName: "jauge-semaine"; Layout.fillWidth: true; view: usage.weekMeter }
            UsageMeter {
                objectName: "jauge-experte"
                Layout.fillWidth: true
                visible: usage.hasComplexMeter
                view: usage.complexMeter
            }
            Rectangle {
                objectName: "prevision"
                Layout.fillWidth: true
                visible: usage.forecast !== ""
                implicitHeight: forecastRow.implicitHeight + 20
                radius: 10
                color: Qt.rgba(Theme.warm.r, Theme.warm.g, Theme.warm.b, 0.12)
                Accessible.role: Accessible.StaticText
                Accessible.name: usage.forecast
                RowLayout {
                    id: forecastRow
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: 10
                    TavroIcon { name: "gauge"; size: 18; color: Theme.warm; Layout.alignment: Qt.AlignTop }
                    Text {
                        Layout.fillWidth: true
                        text: usage.forecast
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.uiFont(13)
                        color: Theme.ink
                        Accessible.ignored: true
                    }
                }
            }
            Text {
                Layout.fillWidth: true
                text: usage.explanation
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5)
                color: Theme.inkMuted
            }
        }
    }

    SettingsGroupLabel { visible: !usage.guest; text: page.l10n.creditsTitle }
    SettingsCard {
        visible: !usage.guest
        padding: 18
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "solde-credits"
                text: usage.creditBalance
                textFormat: Text.PlainText
                font: Theme.serifFont(28)
                color: Theme.ink
                Accessible.role: Accessible.StaticText
                Accessible.name: page.l10n.creditsTitle + ": " + text
            }
            Text {
                Layout.fillWidth: true
                text: page.l10n.creditsDetail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5)
                color: Theme.inkMuted
            }
        }
    }

    SettingsGroupLabel { visible: resetList.count > 0; text: page.l10n.resetsTitle }
    SettingsCard {
        visible: resetList.count > 0
        // Built as they show.
        PageListView {
            id: resetList
            objectName: "reinitialisations-liste"
            Layout.fillWidth: true
            model: usage.resets
            cutNote: usage.resetsCutNote
            delegate: UsageResetRow {
                required property string resetId
                required property string reason
                required property string expires
                required property bool divider
                width: resetList.width
                objectName: "reinitialisation-" + resetId
                resetKey: resetId
                reasonText: reason
                expiresText: expires
                dividerShown: divider
                spinning: usage.spending === resetId
                busy: usage.spending !== ""
                onUseRequested: {
                    page.asked = resetId
                    resetConfirm.ask()
                }
            }
        }
    }

    SettingsGroupLabel { text: page.l10n.includedModels }
    Flow {
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: usage.tiers
            delegate: SettingsStatusChip {
                required property string modelData
                text: modelData
                tint: Theme.accent
            }
        }
    }

    SettingsConfirmation {
        id: resetConfirm
        title: page.l10n.resetUseDialogTitle
        body: page.l10n.resetUseDialogBody
        confirmLabel: page.l10n.authDevCodeUse
        danger: false
        onConfirmed: usage.useReset(page.asked)
    }
}
