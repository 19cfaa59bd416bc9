import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.Welcome

// The small rounded label above the welcome headline, with a warm dot.
Rectangle {
    id: eyebrow

    /// Reveal progress, 0 to 1.
    property real progress: 1

    Layout.alignment: Qt.AlignLeft
    implicitWidth: row.implicitWidth + 24
    implicitHeight: 30
    radius: 15
    color: Theme.surface
    border.width: 1
    border.color: Theme.line
    opacity: progress
    transform: Translate { y: 14 * (1 - eyebrow.progress) }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 7
            height: 7
            radius: 3.5
            color: Theme.warm
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.l10n.welcomeEyebrow
            textFormat: Text.PlainText
            font: Theme.uiFont(13, 500)
            color: Theme.inkMuted
            Accessible.name: text
        }
    }
}
