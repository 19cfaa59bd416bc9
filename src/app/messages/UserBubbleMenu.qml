import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Messages

// The menu of the person's message, as a sheet: Copy, and Edit when the
// message may be edited (never while a reply is in progress).
AdaptiveSheet {
    id: sheet
    objectName: "menu-message"

    property bool canEdit: false
    signal copyChosen()
    signal editChosen()

    maxWidth: 400

    Column {
        id: rows
        Accessible.role: Accessible.Dialog
        Accessible.name: L10n.l10n.messageOptions
        x: 12
        width: parent.width - 24
        topPadding: 12
        bottomPadding: 12

        MenuRow {
            objectName: "menu-copier"
            width: parent.width
            glyph: "copy"
            label: L10n.l10n.copyLabel
            onTapped: { sheet.close(); sheet.copyChosen() }
        }
        MenuRow {
            objectName: "menu-modifier"
            visible: sheet.canEdit
            width: parent.width
            glyph: "pen"
            label: L10n.l10n.editMessage
            onTapped: { sheet.close(); sheet.editChosen() }
        }
    }
}
