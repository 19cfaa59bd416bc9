import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavro.Core
import Tavro.Organizations

// The role: a menu for the owner on another non-owner row, else a chip.
Item {
    id: control
    required property Item row
    implicitWidth: row.canChangeRole ? menuButton.implicitWidth : chip.implicitWidth
    implicitHeight: row.canChangeRole ? menuButton.implicitHeight : chip.implicitHeight

    SettingsStatusChip {
        id: chip
        visible: !control.row.canChangeRole
        anchors.verticalCenter: parent.verticalCenter
        text: control.row.roleLabel
        tint: control.row.tone(control.row.roleTone)
    }
    AbstractButton {
        id: menuButton
        objectName: control.visible ? "role-" + control.row.userId : ""
        visible: control.row.canChangeRole
        enabled: !control.row.busy
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        opacity: enabled ? 1 : 0.5
        Accessible.role: Accessible.ButtonMenu
        Accessible.name: L10n.l10n.orgChangeRole + ", " + control.row.roleLabel
        leftPadding: 10
        rightPadding: 6
        topPadding: 4
        bottomPadding: 4
        background: Rectangle { radius: 10; color: "transparent"; border.color: Theme.line; border.width: 1 }
        contentItem: RowLayout {
            spacing: 4
            Text {
                text: control.row.roleLabel
                textFormat: Text.PlainText
                font: Theme.uiFont(12.5, 600)
                color: Theme.ink
            }
            TavroIcon { name: "chevronDown"; size: 14; color: Theme.inkMuted }
        }
        onClicked: roleMenu.open()
        Keys.onReturnPressed: roleMenu.open()
        // Beside the button, over the row's own usage: above, it hid the chip
        // of the row above.
        PlainToolTip {
            visible: menuButton.hovered && !roleMenu.visible
            side: control.row.compact ? "end" : "start"
            text: L10n.l10n.orgChangeRole
        }
        FocusRing {}

        Menu {
            id: roleMenu
            objectName: control.visible ? "menu-role-" + control.row.userId : ""
            // Under the button, its end edge on the button's, kept inside the
            // page's visible area (placed as it opens).
            x: TavroApp.rightToLeft ? 0 : menuButton.width - width
            y: menuButton.height
            onAboutToShow: place()
            function place() {
                let area = null
                for (let at = menuButton.parent; at; at = at.parent) {
                    if (at.clip) { area = at; break }
                }
                const w = roleMenu.width
                const h = roleMenu.implicitHeight
                let left = TavroApp.rightToLeft ? 0 : menuButton.width - w
                let top = menuButton.height
                if (area) {
                    const corner = area.mapToItem(menuButton, 0, 0)
                    left = Math.max(corner.x + 8, Math.min(left, corner.x + area.width - 8 - w))
                    // Above the button when it does not fit below but fits there.
                    if (top + h > corner.y + area.height - 8 && corner.y + 8 <= -h)
                        top = -h
                }
                roleMenu.x = left
                roleMenu.y = top
            }
            // The default width cut the roles' details: as wide as the widest choice.
            contentWidth: {
                let widest = 0
                for (let i = 0; i < roleChoices.count; ++i) {
                    const choice = roleChoices.itemAt(i)
                    if (choice) widest = Math.max(widest, choice.implicitWidth)
                }
                return widest
            }
            font: Theme.uiFont(14)
            Material.background: Theme.surface
            Material.foreground: Theme.ink
            Material.accent: Theme.accent
            Repeater {
                id: roleChoices
                model: ["admin", "member"]
                delegate: MenuItem {
                    id: choice
                    required property string modelData
                    objectName: "role-choix-" + modelData
                    LayoutMirroring.enabled: TavroApp.rightToLeft
                    LayoutMirroring.childrenInherit: true
                    // The label places the mark at the start and names the item.
                    text: modelData === "admin" ? L10n.l10n.orgRoleAdmin : L10n.l10n.orgRoleMember
                    Accessible.name: text
                    checkable: true
                    checked: control.row.roleKey === modelData
                    // One role of two: a radio mark, not a check box.
                    indicator: Rectangle {
                        objectName: "role-choix-marque"
                        x: choice.mirrored ? choice.width - width - choice.rightPadding : choice.leftPadding
                        y: choice.topPadding + (choice.availableHeight - height) / 2
                        implicitWidth: 18
                        implicitHeight: 18
                        radius: 9
                        color: "transparent"
                        border.width: 2
                        border.color: choice.checked ? Theme.accent : Theme.inkMuted
                        Rectangle {
                            anchors.centerIn: parent
                            width: 8
                            height: 8
                            radius: 4
                            color: Theme.accent
                            visible: choice.checked
                        }
                    }
                    contentItem: ColumnLayout {
                        spacing: 0
                        Text {
                            Layout.fillWidth: true
                            Layout.leftMargin: 28
                            text: choice.text
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignLeft
                            font: Theme.uiFont(13.5, 600)
                            color: Theme.ink
                        }
                        Text {
                            Layout.fillWidth: true
                            Layout.leftMargin: 28
                            text: choice.modelData === "admin" ? L10n.l10n.orgRoleAdminDetail : L10n.l10n.orgRoleMemberDetail
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignLeft
                            font: Theme.uiFont(12)
                            color: Theme.inkMuted
                        }
                    }
                    onTriggered: control.row.console.changeRole(control.row.userId, modelData)
                }
            }
        }
    }
}
