import QtQuick
import Tavro.Chat
import Tavro.Core
import Tavro.DeviceActions

// The device tools of a reply: a consent card for each call that waits for
// the person, a status tile for every other one, in the message's order.
Column {
    id: root

    property DeviceController device: null
    property MessageRow row

    spacing: 6

    DeviceActionsController {
        id: actions
        device: root.device
        row: root.row
    }

    Repeater {
        model: actions.actions
        delegate: Loader {
            id: entry
            required property var model
            required property bool pending
            width: Math.min(root.width, 560)
            sourceComponent: entry.pending ? consentCard : statusTile
            Component {
                id: consentCard
                DeviceActionConsentCard {
                    action: entry.model
                    onAllow: (remember) => actions.allow(entry.model.actionId, remember)
                    onDeny: actions.deny(entry.model.actionId)
                }
            }
            Component {
                id: statusTile
                DeviceActionTile { action: entry.model }
            }
        }
    }
}
