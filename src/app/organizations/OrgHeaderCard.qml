import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Organizations

// The console's first card: mark, name, rename, the plan, status and role
// chips, the open-full-screen button, and the seats with their bar.
SettingsCard {
    id: card
    objectName: "org-entete"
    required property OrganizationConsoleController console
    property bool fullScreenOffered: false
    signal renameRequested()
    signal fullScreenRequested()

    padding: 18

    function tone(t) {
        return [Theme.inkMuted, Theme.accent, Theme.accentInk, Theme.success, Theme.warm, Theme.danger][t]
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 14
        OrganizationMark { objectName: "org-marque"; name: card.console.name; size: 48; Layout.alignment: Qt.AlignTop }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "org-nom-affiche"
                    Layout.fillWidth: true
                    text: card.console.name
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.displayFont(22)
                    color: Theme.ink
                }
                OrgIconButton {
                    objectName: "org-renommer"
                    glyph: "pen"
                    label: L10n.l10n.orgRename
                    enabled: card.console.busy === ""
                    onClicked: card.renameRequested()
                }
            }
            Flow {
                Layout.fillWidth: true
                spacing: 6
                SettingsStatusChip { objectName: "org-offre"; text: card.console.planLabel; tint: Theme.accentInk }
                SettingsStatusChip { objectName: "org-statut"; text: card.console.statusLabel; tint: card.tone(card.console.statusTone) }
                SettingsStatusChip { objectName: "org-role"; text: card.console.roleLabel; tint: Theme.inkMuted }
            }
        }
        OrgIconButton {
            objectName: "org-agrandir"
            visible: card.fullScreenOffered
            Layout.alignment: Qt.AlignTop
            glyph: "arrowUpRight"
            label: L10n.l10n.orgOpenConsole
            onClicked: card.fullScreenRequested()
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 12
        spacing: 8
        Text {
            objectName: "org-places-utilisees"
            Layout.fillWidth: true
            text: card.console.seatsUsedText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13, 600)
            color: Theme.ink
        }
        Text {
            visible: text !== ""
            text: card.console.seatsPendingText
            textFormat: Text.PlainText
            font: Theme.uiFont(12.5)
            color: Theme.inkMuted
        }
    }
    Item {
        objectName: "org-barre-places"
        Layout.fillWidth: true
        Layout.topMargin: 6
        implicitHeight: 8
        readonly property real sum: Math.max(1, card.console.seatBarUsed + card.console.seatBarPending + card.console.seatBarFree)
        Row {
            anchors.fill: parent
            spacing: 0
            Rectangle {
                objectName: "org-segment-utilise"
                visible: card.console.seatBarUsed > 0
                width: parent.width * card.console.seatBarUsed / parent.parent.sum
                height: parent.height; radius: 4; color: Theme.accent
            }
            Rectangle {
                objectName: "org-segment-attente"
                visible: card.console.seatBarPending > 0
                width: parent.width * card.console.seatBarPending / parent.parent.sum
                height: parent.height; radius: 4; color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.45)
            }
            Rectangle {
                objectName: "org-segment-libre"
                visible: card.console.seatBarFree > 0
                width: parent.width * card.console.seatBarFree / parent.parent.sum
                height: parent.height; radius: 4; color: Theme.surfaceMuted
            }
        }
    }
    Text {
        objectName: "org-places-libres"
        Layout.fillWidth: true
        Layout.topMargin: 6
        text: card.console.seatsLeftText
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(12.5)
        color: Theme.inkMuted
    }
}
