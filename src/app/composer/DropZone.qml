import QtQuick
import Tavro.Composer
import Tavro.Core

// Files dragged onto the pane it covers: an overlay while they hover, and the
// dropped files (folders skipped) handed to the controller.
DropArea {
    id: zone
    /// The pane accepts drops now.
    property bool active: true
    property AttachmentPickController controller
    readonly property bool dragging: containsDrag && active

    objectName: "zone-depot"
    keys: ["text/uri-list"]
    onEntered: (drag) => { if (!zone.active || !drag.hasUrls) drag.accepted = false }
    onDropped: (drop) => {
        if (!zone.active || !drop.hasUrls || !zone.controller) return
        drop.acceptProposedAction()
        zone.controller.drop(drop.urls)
    }

    Rectangle {
        objectName: "zone-depot-voile"
        anchors.fill: parent
        anchors.margins: 12
        visible: zone.dragging
        radius: 18
        color: Qt.rgba(Theme.background.r, Theme.background.g, Theme.background.b, 0.92)
        border.width: 2
        border.color: Theme.accent

        Column {
            anchors.centerIn: parent
            spacing: 10
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 52
                height: 52
                radius: 14
                color: Theme.accentSoft
                TavroIcon { anchors.centerIn: parent; name: "attach"; size: 24; color: Theme.accent }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: L10n.l10n.attachDropHere
                font: Theme.uiFont(17, Font.DemiBold)
                color: Theme.ink
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: L10n.l10n.attachDropDetail(5)
                textFormat: Text.PlainText
                font: Theme.uiFont(13)
                color: Theme.inkMuted
            }
        }
    }
}
