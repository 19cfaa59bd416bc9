import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Updates

// "What's new" and the release notes, scrolling within `maxHeight`.
Rectangle {
    id: card

    property string notes
    property real maxHeight: 220

    Layout.fillWidth: true
    implicitHeight: Math.min(card.maxHeight, column.implicitHeight + 24)
    radius: 12
    color: Theme.surfaceMuted
    border.color: Theme.line

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.margins: 12
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: flick.width
            spacing: 6
            Text {
                Layout.fillWidth: true
                text: L10n.l10n.updateWhatsNew
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5, Font.DemiBold)
                color: Theme.inkMuted
            }
            Text {
                objectName: "notes-mise-a-jour"
                Layout.fillWidth: true
                text: card.notes
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13.5)
                color: Theme.ink
            }
        }
    }
}
