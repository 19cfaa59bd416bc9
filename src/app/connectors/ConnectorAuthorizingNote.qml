import QtQuick
import QtQuick.Layouts
import Tavro.Connectors
import Tavro.Core

// While an authorization waits in the browser: where to finish it, and a
// way to give it up. Shown wherever the row is, also on a page opened again.
RowLayout {
    id: note

    /// The busy key the note is for (a connector's id, a server's id, "mcp-new").
    property string key
    property ConnectorsSectionController controller

    visible: controller !== null && controller.authorizingKey === key
    spacing: 8

    Text {
        objectName: "autorisation-navigateur-" + note.key
        Layout.fillWidth: true
        text: L10n.l10n.connectorsFinishInBrowser
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(13)
        color: Theme.accentInk
    }
    TextButton {
        objectName: "autorisation-annuler-" + note.key
        text: L10n.l10n.cancel
        onClicked: note.controller.cancelAuthorization()
    }
}
