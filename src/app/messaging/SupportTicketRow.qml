import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Messaging

// One conversation with support in the list.
AbstractButton {
    id: row

    required property int index
    required property var number
    required property string subject
    required property string meta
    required property bool unread
    property bool inert: false
    readonly property AppLocalizations l10n: L10n.l10n
    signal opened(var number)

    objectName: "support-ticket-" + number
    Layout.fillWidth: true
    enabled: !inert
    padding: 14
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: subject + ", " + meta + (unread ? ", " + l10n.supportUnread : "")
    onClicked: row.opened(row.number)
    Keys.onReturnPressed: row.clicked()

    background: Rectangle {
        color: row.hovered ? Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.04) : "transparent"
        radius: 14
        Rectangle {
            visible: row.index > 0
            anchors { top: parent.top; left: parent.left; right: parent.right; leftMargin: 16; rightMargin: 16 }
            height: 1
            color: Theme.line
        }
    }
    contentItem: RowLayout {
        spacing: 10
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.subject
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14.5, row.unread ? 700 : 500)
                color: Theme.ink
            }
            Text {
                Layout.fillWidth: true
                text: row.meta
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5)
                color: Theme.inkMuted
            }
        }
        Rectangle {
            visible: row.unread
            width: 8; height: 8; radius: 4
            color: Theme.accent
            Accessible.name: row.l10n.supportUnread
        }
        TavroIcon { name: "chevronRight"; size: 18; color: Theme.inkMuted }
    }
    FocusRing {}
}
