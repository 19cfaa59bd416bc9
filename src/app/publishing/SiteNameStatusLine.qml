import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavro.Core
import Tavro.Publishing

// The line under the site-name field: an icon and the status's text, in the
// icon's colour; empty while the status is unknown.
Row {
    id: line
    objectName: "statut-nom"

    property SiteNameController names
    readonly property int status: names ? names.status : SiteNameController.Checking
    readonly property color tint: status === SiteNameController.Available ? Theme.success
                                  : names && names.refused ? Theme.danger : Theme.inkMuted

    spacing: 6
    height: Math.max(18, label.implicitHeight)
    Accessible.role: Accessible.StaticText
    Accessible.name: names ? names.statusText : ""

    BusyIndicator {
        visible: line.status === SiteNameController.Checking
        running: visible
        width: 14
        height: 14
        anchors.verticalCenter: parent.verticalCenter
        Material.accent: Theme.inkMuted
    }
    TavroIcon {
        visible: line.status !== SiteNameController.Checking && line.status !== SiteNameController.Unknown
        anchors.verticalCenter: parent.verticalCenter
        name: line.status === SiteNameController.Available ? "check"
              : line.status === SiteNameController.Current ? "lock" : "close"
        size: 14
        color: line.tint
    }
    Text {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        text: line.names ? line.names.statusText : ""
        textFormat: Text.PlainText
        font: Theme.uiFont(13, line.status === SiteNameController.Available ? 600
                               : line.names && line.names.refused ? 500 : 400)
        color: line.tint
    }
}
