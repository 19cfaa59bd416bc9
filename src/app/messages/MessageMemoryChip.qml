import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Messages

// "Memory updated" under a reply that changed the person's memories; a tap
// opens the sheet that lists what was remembered or forgotten.
MessageChip {
    id: chip
    objectName: "memoire-mise-a-jour"

    required property MessageViewController controller
    readonly property alias sheet: sheet
    /// "Manage memory" was chosen: the memory screen should open.
    signal manageMemory()

    glyph: "brain"
    text: L10n.l10n.memoryUpdated
    tint: Theme.accentInk
    Accessible.name: text
    onClicked: sheet.open()

    MessageMemorySheet {
        id: sheet
        controller: chip.controller
        onManage: chip.manageMemory()
    }
}
