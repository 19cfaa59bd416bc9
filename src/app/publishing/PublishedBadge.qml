import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Publishing

// The small "Live" pill of a published creation: a 6-wide live dot and the
// word in the success colour on a 12 % tint of it.
Rectangle {
    id: badge
    implicitWidth: row.implicitWidth + 14
    implicitHeight: row.implicitHeight + 4
    radius: height / 2
    color: Qt.rgba(Theme.success.r, Theme.success.g, Theme.success.b, 0.12)
    Accessible.role: Accessible.StaticText
    Accessible.name: L10n.l10n.publishLive

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        LiveDot {
            objectName: "badge-point"
            anchors.verticalCenter: parent.verticalCenter
            diameter: 6
        }
        Label {
            objectName: "badge-texte"
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.l10n.publishLive
            textFormat: Text.PlainText
            font: Theme.uiFont(11.5, 600)
            color: Theme.success
        }
    }
}
