import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.Organizations

// What a person without organization sees: what a team organization gives
// and the way to create one (or that organizations are coming soon).
ColumnLayout {
    id: pitch
    objectName: "org-presentation"

    property int minSeats: 5
    property bool unavailable: false
    readonly property AppLocalizations l10n: L10n.l10n

    signal create()

    Layout.fillWidth: true
    spacing: 12

    SettingsCard {
        padding: 22
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 14

            RowLayout {
                spacing: 12
                Rectangle {
                    objectName: "org-presentation-icone"
                    // A layout sizes its items from these, not from width and height.
                    Layout.preferredWidth: 44
                    Layout.preferredHeight: 44
                    radius: 12
                    color: Theme.accentSoft
                    TavroIcon {
                        anchors.centerIn: parent
                        name: "person"
                        size: 22
                        color: Theme.accentInk
                    }
                }
                SettingsStatusChip { text: pitch.l10n.planTeam }
            }

            Text {
                Layout.fillWidth: true
                text: pitch.l10n.orgPitchTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.displayFont(26)
                color: Theme.ink
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                Layout.fillWidth: true
                text: pitch.l10n.orgPitchBody
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14.5)
                color: Theme.inkMuted
            }

            GridLayout {
                id: benefits
                objectName: "org-avantages"
                Layout.fillWidth: true
                columns: width >= 520 ? 2 : 1
                columnSpacing: 16
                rowSpacing: 14
                TeamBenefit { glyph: "rocket"; title: pitch.l10n.orgBenefitUsage; detail: pitch.l10n.orgBenefitUsageDetail }
                TeamBenefit { glyph: "fileText"; title: pitch.l10n.orgBenefitBilling; detail: pitch.l10n.orgBenefitBillingDetail }
                TeamBenefit { glyph: "settings"; title: pitch.l10n.orgBenefitMembers; detail: pitch.l10n.orgBenefitMembersDetail }
                TeamBenefit { glyph: "folderOpen"; title: pitch.l10n.orgBenefitProjects; detail: pitch.l10n.orgBenefitProjectsDetail }
            }

            Rectangle {
                Layout.fillWidth: true
                height: 1
                color: Theme.line
            }
            Text {
                objectName: "org-places-minimum"
                Layout.fillWidth: true
                text: pitch.l10n.orgMinSeats(pitch.minSeats)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13.5, 600)
                color: Theme.ink
            }

            SettingsInfoNote {
                objectName: "org-indisponible"
                Layout.fillWidth: true
                visible: pitch.unavailable
                icon: "clock"
                text: pitch.l10n.orgUnavailable
            }
            PrimaryButton {
                objectName: "org-creer"
                visible: !pitch.unavailable
                implicitHeight: 46
                leftPadding: 20
                rightPadding: 20
                text: pitch.l10n.orgCreate
                onClicked: pitch.create()
            }
        }
    }

    Text {
        Layout.fillWidth: true
        text: pitch.l10n.orgInviteHint
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(13)
        color: Theme.inkMuted
    }
}
