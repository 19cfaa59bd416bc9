import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.Organizations

// A plain member's page: the organization, their role, since when, the plan,
// and the way out.
ColumnLayout {
    id: view
    required property OrganizationConsoleController console
    signal leaveRequested()
    spacing: 12

    component InfoLine: RowLayout {
        property string glyph
        property string text
        visible: text !== ""
        Layout.fillWidth: true
        Layout.topMargin: 10
        spacing: 10
        TavroIcon { name: parent.glyph; size: 16; color: Theme.inkMuted; Layout.alignment: Qt.AlignTop }
        Text {
            Layout.fillWidth: true
            text: parent.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13.5)
            color: Theme.ink
        }
    }

    SettingsCard {
        objectName: "org-membre"
        padding: 18
        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            OrganizationMark { name: view.console.name; size: 48 }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    Layout.fillWidth: true
                    text: view.console.name
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.displayFont(22)
                    color: Theme.ink
                }
                Row {
                    spacing: 6
                    SettingsStatusChip { text: view.console.planLabel; tint: Theme.accentInk }
                    SettingsStatusChip {
                        visible: !view.console.active
                        text: view.console.statusLabel
                        tint: [Theme.inkMuted, Theme.accent, Theme.accentInk, Theme.success, Theme.warm, Theme.danger][view.console.statusTone]
                    }
                }
            }
        }
        InfoLine { objectName: "org-votre-role"; glyph: "person"; text: view.console.yourRoleText }
        InfoLine { objectName: "org-membre-depuis"; glyph: "clock"; text: view.console.memberSinceText }
        InfoLine { glyph: "sparkle"; text: view.console.memberPlanText }
        InfoLine { glyph: "folder"; text: L10n.l10n.orgMemberProjects }
    }
    SettingsCard {
        SettingsRow {
            objectName: "quitter-organisation"
            enabled: view.console.busy === ""
            danger: true
            glyph: "logout"
            title: L10n.l10n.orgLeave
            subtitle: L10n.l10n.orgLeaveDetail
            onClicked: view.leaveRequested()
        }
    }
}
