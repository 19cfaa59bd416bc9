import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Sidebar

// The profile button: avatar, name, plan line and (for an account) e-mail,
// and the more glyph; it opens the user menu.
AbstractButton {
    id: button
    objectName: "profil"

    required property SidebarController sidebarState
    /// The menu it opens is showing: no tooltip over it.
    property bool menuOpen: false
    readonly property AppLocalizations l10n: L10n.l10n

    hoverEnabled: true
    leftPadding: 6
    rightPadding: 6
    topPadding: 8
    bottomPadding: 8
    Accessible.role: Accessible.Button
    Accessible.name: l10n.accountMenu
    PlainToolTip {
        visible: button.hovered && !button.menuOpen
        text: button.l10n.accountMenu
        delay: 600
    }

    background: Rectangle {
        radius: 12
        color: button.hovered ? Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.05) : "transparent"
    }

    contentItem: RowLayout {
        spacing: 10

        AccountPanelAvatar {
            guest: button.sidebarState.accountGuest
            initial: button.sidebarState.initial
            size: 34
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Text {
                objectName: "profil-nom"
                Layout.fillWidth: true
                text: button.sidebarState.accountName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14, 600)
                color: Theme.ink
            }
            Text {
                objectName: "profil-offre"
                Layout.fillWidth: true
                text: button.sidebarState.planLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5)
                color: Theme.inkMuted
            }
            Text {
                objectName: "profil-courriel"
                visible: text !== ""
                Layout.fillWidth: true
                text: button.sidebarState.accountEmail
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12)
                color: Theme.inkMuted
            }
        }

        TavroIcon {
            Layout.leftMargin: 6 - 10
            name: "more"
            size: 18
            color: Theme.inkMuted
        }
    }

    FocusRing { }
}
