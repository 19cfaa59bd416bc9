import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Creation

// How long the assistant thought, or "Thinking…" while a live reply is
// still empty.
RowLayout {
    id: row
    objectName: "reflexion-" + (status ? status.messageKey : "")

    /// The reply's build state (shared with BuildStatus).
    property BuildStatusController status

    visible: status && status.thinkingShown
    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: label.text

    Item {
        Layout.preferredWidth: 16
        Layout.preferredHeight: 16
        TavroIcon {
            anchors.centerIn: parent
            name: "bulb"
            size: 16
            color: row.status && row.status.thinkingPending ? Theme.accent : Theme.inkMuted
        }
    }
    Label {
        id: label
        Layout.fillWidth: true
        text: row.status ? row.status.thinkingLabel : ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(13)
        color: Theme.inkMuted
    }
}
