import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Organizations

// The removal: nothing (keeping the width), a progress circle, or the trash button.
Item {
    id: slot
    required property Item row
    implicitWidth: 34
    implicitHeight: 34

    BusyIndicator {
        anchors.fill: parent
        visible: slot.row.busy
        running: visible
    }
    OrgIconButton {
        objectName: slot.visible ? "retirer-" + slot.row.userId : ""
        visible: slot.row.canRemove && !slot.row.busy
        glyph: "trash"
        label: L10n.l10n.orgRemoveNamed(slot.row.label)
        tint: Theme.danger
        onClicked: slot.row.removeRequested()
    }
}
