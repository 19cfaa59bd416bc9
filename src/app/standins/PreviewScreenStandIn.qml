import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// STAND-IN for the full-screen creation page until it lands: it covers the
// chat screen with the creation's title and a way back.
Rectangle {
    id: page
    objectName: "previewPage"

    property ChatPaneController pane: null
    /// The page is open.
    property bool active: false
    property string messageKey
    property string file

    readonly property AppLocalizations l10n: L10n.l10n

    function show(key, path) {
        messageKey = key
        file = path
        active = true
    }

    visible: active
    color: Theme.background

    // Swallows input meant for the chat below.
    MouseArea { anchors.fill: parent }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12

        RowLayout {
            ToolButton {
                objectName: "previewBack"
                Accessible.name: page.l10n.back
                onClicked: page.active = false
                TavroIcon { anchors.centerIn: parent; name: "back"; size: 20; color: Theme.ink }
            }
            Label {
                Layout.fillWidth: true
                text: page.pane ? page.pane.creationTitles[page.messageKey] || "" : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(16, 600)
                color: Theme.ink
            }
        }

        Item { Layout.fillHeight: true }
    }
}
