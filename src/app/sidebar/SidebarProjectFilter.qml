import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.Sidebar

// The project filter atop the list: the control naming the filtering project
// (tinted) or "All conversations", its chooser anchored under it at its
// width, and a clear button while a filter is set.
RowLayout {
    id: row

    required property SidebarController sidebarState
    readonly property ChatController chat: sidebarState.chat
    readonly property AppLocalizations l10n: L10n.l10n

    spacing: 4

    AbstractButton {
        id: control
        objectName: "filtre-projet"
        Layout.fillWidth: true
        implicitHeight: 38
        hoverEnabled: true
        Accessible.role: Accessible.Button
        Accessible.name: row.l10n.projectFilterLabel + ": " + row.sidebarState.filterLabel
        PlainToolTip {
            // Not over the menu it opened.
            visible: control.hovered && !chooser.visible
            text: row.l10n.projectFilterLabel
        }
        onClicked: chooser.popup(0, height)

        background: Rectangle {
            radius: 10
            color: row.sidebarState.filterFound ? Theme.accentSoft : "transparent"
            border.width: 1
            border.color: row.sidebarState.filterFound ? Theme.accentSoft : Theme.line
        }
        contentItem: RowLayout {
            spacing: 8
            TavroIcon {
                Layout.leftMargin: 10
                name: "folder"
                size: 15
                color: row.sidebarState.filterFound ? Theme.accent : Theme.inkMuted
            }
            Text {
                objectName: "filtre-projet-libelle"
                Layout.fillWidth: true
                text: row.sidebarState.filterLabel
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13, 500)
                color: row.sidebarState.filterFound ? Theme.accent : Theme.ink
            }
            TavroIcon {
                Layout.rightMargin: 10
                name: "chevronDown"
                size: 14
                color: Theme.inkMuted
            }
        }

        Menu {
            id: chooser
            objectName: "choixProjet"
            width: control.width
            background: Rectangle {
                implicitWidth: control.width
                radius: 14
                color: Theme.surface
                border.width: 1
                border.color: Theme.line
            }

            Instantiator {
                model: row.sidebarState.projectChoices
                delegate: MenuItem {
                    id: choice
                    required property int index
                    required property string key
                    required property string label
                    required property bool ticked
                    objectName: "choix-" + (index === 0 ? "tous" : key)
                    height: 48
                    text: label
                    Accessible.name: label
                    Accessible.checkable: true
                    Accessible.checked: ticked
                    onTriggered: row.sidebarState.chooseProject(key)
                    contentItem: RowLayout {
                        spacing: 8
                        Text {
                            Layout.fillWidth: true
                            text: choice.label
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            horizontalAlignment: Text.AlignLeft
                            font: Theme.uiFont(14)
                            color: Theme.ink
                        }
                        TavroIcon {
                            visible: choice.ticked
                            name: "check"
                            size: 16
                            color: Theme.accent
                        }
                    }
                }
                onObjectAdded: (index, object) => chooser.insertItem(index, object)
                onObjectRemoved: (index, object) => chooser.removeItem(object)
            }
        }
        FocusRing { }
    }

    ToolButton {
        id: clearButton
        objectName: "effacer-filtre"
        visible: row.chat !== null && row.chat.conversations.projectFilter !== ""
        implicitWidth: 30
        implicitHeight: 30
        Accessible.name: row.l10n.projectFilterClear
        PlainToolTip {
            visible: clearButton.hovered
            text: row.l10n.projectFilterClear
        }
        onClicked: row.sidebarState.clearProjectFilter()
        TavroIcon { anchors.centerIn: parent; name: "close"; size: 14; color: Theme.inkMuted }
        FocusRing { }
    }
}
