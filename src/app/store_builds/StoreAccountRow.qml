import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// One linked account: its title, status pill, last check and, when refused,
// the store's error; verify again and remove (after confirmation), one at a time.
Rectangle {
    id: row
    required property StoreAccountsController accounts
    required property string accountId
    required property string kind
    required property string label
    required property string status
    required property string lastError
    required property var checkedAt
    readonly property bool busy: accounts.busyIds.indexOf(accountId) >= 0
    readonly property AppLocalizations l10n: L10n.l10n

    objectName: "compte-" + accountId
    implicitHeight: layout.implicitHeight + 24
    radius: 12
    color: Theme.surfaceMuted

    RowLayout {
        id: layout
        x: 14; y: 12
        width: row.width - 28
        spacing: 10
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Text {
                Layout.fillWidth: true
                text: { L10n.language; return row.accounts.rowTitle(row.label, row.kind) }
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14.5, 600)
                color: Theme.ink
            }
            Flow {
                Layout.fillWidth: true
                spacing: 10
                BuildPill {
                    objectName: "etat-" + row.accountId
                    text: { L10n.language; return row.accounts.statusText(row.status) }
                    tone: row.accounts.statusTone(row.status)
                }
                Text {
                    visible: text !== ""
                    height: 26
                    verticalAlignment: Text.AlignVCenter
                    text: { L10n.language; return row.accounts.checkedText(row.checkedAt) }
                    textFormat: Text.PlainText
                    font: Theme.uiFont(12.5)
                    color: Theme.inkMuted
                }
            }
            Text {
                objectName: "erreur-compte-" + row.accountId
                Layout.fillWidth: true
                visible: row.status === "invalid" && row.lastError !== ""
                text: row.lastError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13)
                color: Theme.danger
            }
        }
        BusyIndicator {
            visible: row.busy
            running: visible
            implicitWidth: 28; implicitHeight: 28
        }
        ToolButton {
            id: checkButton
            objectName: "verifier-" + row.accountId
            visible: !row.busy
            Accessible.name: row.l10n.storeBuildCheckAgain
            onClicked: row.accounts.check(row.accountId)
            TavroIcon { anchors.centerIn: parent; name: "retry"; size: 18; color: Theme.inkMuted }
            PlainToolTip { visible: checkButton.hovered; text: row.l10n.storeBuildCheckAgain }
        }
        ToolButton {
            id: removeButton
            objectName: "retirer-" + row.accountId
            visible: !row.busy
            Accessible.name: row.l10n.orgRemove
            onClicked: confirm.open()
            TavroIcon { anchors.centerIn: parent; name: "trash"; size: 18; color: Theme.danger }
            PlainToolTip { visible: removeButton.hovered; text: row.l10n.orgRemove }
        }
    }

    AppDialog {
        id: confirm
        objectName: "confirmer-retrait-dialogue"
        title: row.l10n.storeBuildAccountDeleteTitle
        defaultButton: cancelRemoval
        contentItem: Label {
            text: row.accounts.deleteBody(row.label)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(14)
            color: Theme.inkMuted
        }
        footer: DialogButtons {
            TextButton {
                id: cancelRemoval
                objectName: "annuler-retrait"
                text: row.l10n.cancel
                onClicked: confirm.close()
            }
            PrimaryButton {
                objectName: "confirmer-retrait"
                implicitHeight: 40
                fill: Theme.danger
                text: row.l10n.orgRemove
                onClicked: {
                    confirm.close()
                    row.accounts.remove(row.accountId)
                }
            }
        }
    }
}
