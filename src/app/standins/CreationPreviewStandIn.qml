import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// STAND-IN for the creation's workspace in the side panel until it lands:
// its title, the file asked for, and the full-screen and close buttons.
Rectangle {
    id: panel

    property string title
    property string file
    property int serial: 0
    signal closeClicked()
    signal expandClicked()

    readonly property AppLocalizations l10n: L10n.l10n

    color: Theme.surface

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: panel.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(15, 600)
                color: Theme.ink
            }
            ToolButton {
                objectName: "previewFullScreen"
                Accessible.name: panel.l10n.previewFullScreen
                ToolTip.visible: hovered
                ToolTip.text: Accessible.name
                onClicked: panel.expandClicked()
                TavroIcon { anchors.centerIn: parent; name: "arrowUpRight"; size: 18; color: Theme.ink }
            }
            ToolButton {
                objectName: "previewClose"
                Accessible.name: panel.l10n.previewClose
                ToolTip.visible: hovered
                ToolTip.text: Accessible.name
                onClicked: panel.closeClicked()
                TavroIcon { anchors.centerIn: parent; name: "close"; size: 18; color: Theme.ink }
            }
        }

        Label {
            Layout.fillWidth: true
            visible: panel.file !== ""
            text: panel.file
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: Theme.monoFont(13)
            color: Theme.inkMuted
        }

        Item { Layout.fillHeight: true }
    }
}
