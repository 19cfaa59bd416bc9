import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Composer
import Tavro.Core

// The current answer tier in an outlined pill; opens the tier sheet.
AbstractButton {
    id: pill
    objectName: "tierPill"

    required property ComposerController composer
    required property ChatController chat

    implicitHeight: 32
    implicitWidth: content.implicitWidth + 24
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: composer.tierButtonLabel
    onClicked: sheet.open()

    background: Rectangle {
        radius: height / 2
        color: pill.hovered ? Theme.surfaceMuted : "transparent"
        border.width: 1
        border.color: Theme.line
    }

    contentItem: Item {
        RowLayout {
            id: content
            anchors.centerIn: parent
            width: Math.min(implicitWidth, pill.width - 24)
            spacing: 4
            Label {
                Layout.fillWidth: true
                text: pill.composer.tierLabel
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.uiFont(13, Font.Medium)
                color: Theme.ink
            }
            TavroIcon {
                name: "chevronDown"
                size: 14
                color: Theme.inkMuted
            }
        }
    }

    TierSheet {
        id: sheet
        parent: Overlay.overlay
        chat: pill.chat
    }
    FocusRing { }
}
