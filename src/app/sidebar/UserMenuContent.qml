import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Sidebar

// What the user menu holds: the header (avatar, name, e-mail, plan line),
// the rows that apply, and after a divider the account's rows.
ColumnLayout {
    id: content

    required property SidebarController sidebarState
    signal chosen(string key)

    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 10
        Layout.rightMargin: 10
        Layout.topMargin: 4
        Layout.bottomMargin: 10
        spacing: 12

        AccountPanelAvatar {
            guest: content.sidebarState.accountGuest
            initial: content.sidebarState.initial
            size: 38
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Text {
                objectName: "menu-nom"
                Layout.fillWidth: true
                text: content.sidebarState.accountName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(15, 600)
                color: Theme.ink
            }
            Text {
                visible: text !== ""
                Layout.fillWidth: true
                text: content.sidebarState.accountEmail
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5)
                color: Theme.inkMuted
            }
            Text {
                Layout.fillWidth: true
                text: content.sidebarState.planLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5)
                color: Theme.inkMuted
            }
        }
    }

    Rectangle { Layout.fillWidth: true; Layout.bottomMargin: 6; height: 1; color: Theme.line }

    Repeater {
        model: content.sidebarState.menu
        delegate: ColumnLayout {
            id: entry
            required property string key
            required property string label
            required property string icon
            required property string value
            required property string trailingIcon
            required property bool accent
            required property bool dividerAbove

            Layout.fillWidth: true
            spacing: 0

            Rectangle {
                visible: entry.dividerAbove
                Layout.fillWidth: true
                Layout.topMargin: 6
                Layout.bottomMargin: 6
                height: 1
                color: Theme.line
            }
            UserMenuRow {
                Layout.fillWidth: true
                objectName: "menu-" + entry.key
                glyph: entry.icon
                label: entry.label
                value: entry.value
                trailingIcon: entry.trailingIcon
                accent: entry.accent
                onClicked: content.chosen(entry.key)
            }
        }
    }
}
