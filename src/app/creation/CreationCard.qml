import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.Creation
import Tavro.Publishing

// The card of the creation a reply made: kind, title, summary and stack,
// the publication's badge and an Open pill once written; it pulses while
// the reply writes it (not with reduced motion) and opens the workspace.
AbstractButton {
    id: card
    objectName: "creation-" + messageKey

    property ChatController chat: null
    property string messageKey
    /// The reply's row, when the view stands in it.
    property MessageRow row: null
    /// The side panel shows this creation now.
    property bool selected: false
    readonly property alias state: view
    signal openClicked()

    readonly property bool writing: view.writing
    readonly property bool pulsing: writing && !MotionPreference.reduced

    CreationCardController {
        id: view
        chat: card.chat
        messageKey: card.messageKey
        row: card.row
    }

    visible: view.hasCreation
    enabled: !writing
    implicitWidth: 460
    implicitHeight: 72
    hoverEnabled: true
    padding: 14
    Accessible.role: writing ? Accessible.StaticText : Accessible.Button
    Accessible.name: view.accessibleLabel
    Accessible.selected: selected
    onClicked: card.openClicked()

    background: Rectangle {
        radius: 16
        color: card.hovered && card.enabled ? Theme.surfaceMuted : Theme.surface
        border.width: card.selected ? 1.5 : 1
        border.color: card.selected ? Theme.accent : Theme.line
    }

    contentItem: RowLayout {
        spacing: 12

        Rectangle {
            id: tile
            objectName: "tuile-creation"
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            radius: 12
            color: Theme.accentSoft
            opacity: 1
            Accessible.ignored: true
            CreationKindIcon {
                anchors.centerIn: parent
                glyph: view.kindGlyph
                baseSize: 22
                color: Theme.accent
            }
            SequentialAnimation on opacity {
                id: pulse
                running: card.pulsing
                loops: Animation.Infinite
                NumberAnimation { from: 1; to: 0.45; duration: 700 }
                NumberAnimation { from: 0.45; to: 1; duration: 700 }
                // Back at full opacity once the writing ends.
                onStopped: tile.opacity = 1
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Accessible.ignored: true
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Label {
                    Layout.fillWidth: !badge.visible
                    // Layouts round sizes to whole pixels: rounded down, the text would elide.
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    text: view.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(15, 600)
                    color: Theme.ink
                }
                PublishedBadge {
                    id: badge
                    objectName: "badge-en-ligne"
                    visible: view.published && !card.writing
                }
                Item { Layout.fillWidth: true; visible: badge.visible }
            }
            StackLabeled {
                objectName: "meta-creation"
                Layout.fillWidth: true
                stack: card.writing ? "" : view.stack
                text: view.meta
                font: Theme.uiFont(13)
            }
        }

        Rectangle {
            objectName: "ouvrir-creation"
            visible: !card.writing
            implicitWidth: openText.implicitWidth + 24
            implicitHeight: 30
            radius: 15
            color: card.selected ? Theme.accent : Theme.ink
            Label {
                id: openText
                anchors.centerIn: parent
                text: L10n.l10n.creationCardBadge
                textFormat: Text.PlainText
                font: Theme.uiFont(13, 600)
                color: card.selected ? Theme.onAccent : Theme.surface
            }
        }
    }
    FocusRing { }
}
