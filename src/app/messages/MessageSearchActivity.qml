import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Messages

// The reply's web searches, one line each: "Searched: " with a globe, or for
// the last one while it runs "Searching: " with a spinner.
Column {
    id: root
    objectName: "recherche-web"

    required property MessageViewController controller

    spacing: 6
    Accessible.role: Accessible.List
    Accessible.name: L10n.l10n.capabilityWebSearch

    Repeater {
        model: root.controller.searches
        delegate: Row {
            required property string caption
            required property string glyph
            required property bool running
            width: root.width
            spacing: 8

            BusyIndicator {
                visible: parent.running
                width: 14
                height: 14
                running: visible
                anchors.verticalCenter: parent.verticalCenter
            }
            TavroIcon {
                visible: !parent.running
                name: parent.glyph
                size: 14
                color: Theme.inkMuted
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                width: parent.width - 22
                text: parent.caption
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.uiFont(13.5)
                color: Theme.inkMuted
                horizontalAlignment: Text.AlignLeft
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
