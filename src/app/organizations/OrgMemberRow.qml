import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Organizations

// One member: avatar, name and address, the week's usage, the role as a menu
// or a chip, and the removal. Compact: role and usage under the name.
Item {
    id: row
    objectName: "membre-" + userId

    required property OrganizationConsoleController console
    required property bool compact
    required property int index
    required property string userId
    required property string label
    required property string email
    required property string initials
    required property bool isSelf
    required property string roleKey
    required property string roleLabel
    required property int roleTone
    required property bool canChangeRole
    required property bool canRemove
    required property bool busy
    required property string usageText
    required property int percent
    required property int usageTone
    required property string usageAccessible
    signal removeRequested()

    Layout.fillWidth: true
    implicitHeight: grid.implicitHeight + 24

    function tone(t) {
        return [Theme.inkMuted, Theme.accent, Theme.accentInk, Theme.success, Theme.warm, Theme.danger][t]
    }

    Rectangle {
        visible: row.index > 0
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        height: 1
        color: Theme.line
    }

    GridLayout {
        id: grid
        anchors.fill: parent
        anchors.margins: 12
        columns: row.compact ? 3 : 5
        columnSpacing: 12
        rowSpacing: 6

        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.rowSpan: row.compact ? 2 : 1
            implicitWidth: 36
            implicitHeight: 36
            radius: 18
            color: Theme.accentSoft
            Text {
                anchors.centerIn: parent
                text: row.initials
                textFormat: Text.PlainText
                font: Theme.uiFont(13, 700)
                color: Theme.accentInk
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    Layout.fillWidth: true
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    text: row.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(14, 600)
                    color: Theme.ink
                }
                SettingsStatusChip { visible: row.isSelf; text: L10n.l10n.orgYou; tint: Theme.accentInk }
                Item { Layout.fillWidth: true }
            }
            Text {
                visible: row.email !== ""
                Layout.fillWidth: true
                text: row.email
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5)
                color: Theme.inkMuted
            }
        }
        // Wide: usage and role in their own columns; compact: on a second line.
        Item {
            visible: row.compact
            Layout.rowSpan: 2
            Layout.alignment: Qt.AlignTop
            implicitWidth: removeSlot.implicitWidth
            implicitHeight: removeSlot.implicitHeight
            OrgRemoveSlot { id: removeSlot; row: row; visible: row.compact }
        }
        RowLayout {
            Layout.fillWidth: row.compact
            Layout.columnSpan: 1
            visible: row.compact
            spacing: 10
            OrgRoleControl { row: row; visible: row.compact }
            OrgWeekUsage { row: row; visible: row.compact; Layout.fillWidth: true }
        }
        OrgWeekUsage { row: row; visible: !row.compact; Layout.fillWidth: false; Layout.preferredWidth: 150 }
        Item {
            visible: !row.compact
            Layout.preferredWidth: 112
            implicitHeight: wideRole.implicitHeight
            OrgRoleControl { id: wideRole; row: row }
        }
        OrgRemoveSlot { row: row; visible: !row.compact }
    }
}
