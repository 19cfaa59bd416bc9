import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Messages

// The server tools the reply lists: running ones with a spinner and their
// label (while live), failed ones with their error text in the error colour.
Column {
    id: root
    objectName: "outils-serveur"

    required property MessageViewController controller

    spacing: 6
    Accessible.role: Accessible.List

    Repeater {
        model: root.controller.tools
        delegate: Row {
            required property int index
            required property string caption
            required property string glyph
            required property bool running
            objectName: "outil-" + index
            width: root.width
            spacing: 8

            BusyIndicator {
                visible: parent.running
                width: 12
                height: 12
                running: visible
            }
            TavroIcon {
                visible: !parent.running
                name: parent.glyph
                size: 14
                color: Theme.danger
            }
            Text {
                width: parent.width - 22
                text: parent.caption
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
                font: Theme.uiFont(13.5)
                color: Theme.inkMuted
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
