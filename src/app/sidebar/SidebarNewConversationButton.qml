import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Sidebar

// The sidebar's "New conversation": a bordered rounded button with a small
// accent disc holding a plus.
AbstractButton {
    id: button
    objectName: "nouvelle-conversation"

    readonly property AppLocalizations l10n: L10n.l10n

    implicitHeight: 42
    text: l10n.newConversation
    Accessible.name: text
    Accessible.role: Accessible.Button
    hoverEnabled: true

    background: Rectangle {
        radius: 12
        color: button.hovered ? Theme.accentSoft : Theme.surface
        border.width: 1
        border.color: Theme.line
    }

    contentItem: RowLayout {
        spacing: 10
        Rectangle {
            Layout.leftMargin: 10
            width: 22
            height: 22
            radius: 11
            color: Theme.accent
            TavroIcon { anchors.centerIn: parent; name: "plus"; size: 14; color: Theme.onAccent }
        }
        Text {
            Layout.fillWidth: true
            text: button.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(14, 500)
            color: Theme.ink
        }
    }

    FocusRing { }
}
