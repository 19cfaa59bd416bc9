import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Messages

// The sub-agents of a reply: a header with "N of M", one row per agent (its
// status glyph, name and status line); a finished agent unfolds to its
// result. Running times advance with the controller's one-second ticker.
Rectangle {
    id: root
    objectName: "carte-agents"

    required property MessageViewController controller
    property Item viewport: null

    implicitHeight: column.implicitHeight + 24
    radius: 14
    color: Theme.surface
    border.color: Theme.line
    border.width: 1

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            TavroIcon { name: "sparkle"; size: 15; color: Theme.accent }
            Text {
                Layout.fillWidth: true
                text: L10n.l10n.agentsTitle
                font: Theme.uiFont(14, 600)
                color: Theme.ink
            }
            Text {
                objectName: "agents-avancement"
                text: root.controller.agentsProgress
                textFormat: Text.PlainText
                font: Theme.uiFont(13)
                color: Theme.inkMuted
            }
        }

        Repeater {
            model: root.controller.agents
            delegate: MessageAgentRow {
                Layout.fillWidth: true
                viewport: root.viewport
            }
        }
    }
}
