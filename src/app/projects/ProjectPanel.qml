import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Projects

// A rounded, bordered box of the project page: its title (a header) with an
// optional trailing button, the content under it.
Rectangle {
    id: panel

    property string title
    /// The trailing button's glyph; none when empty.
    property string trailingGlyph
    property string trailingLabel
    property string trailingKey
    default property alias content: body.data
    signal trailingClicked()

    implicitHeight: column.implicitHeight + 28
    radius: 14
    color: Theme.surface
    border.width: 1
    border.color: Theme.line

    ColumnLayout {
        id: column
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: panel.title
                textFormat: Text.PlainText
                font: Theme.uiFont(14, 600)
                color: Theme.ink
                horizontalAlignment: Text.AlignLeft
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            ToolButton {
                id: trailingButton
                objectName: panel.trailingKey
                visible: panel.trailingGlyph !== ""
                implicitWidth: 32
                implicitHeight: 32
                Accessible.name: panel.trailingLabel
                PlainToolTip {
                    visible: trailingButton.hovered
                    text: panel.trailingLabel
                }
                onClicked: panel.trailingClicked()
                TavroIcon { anchors.centerIn: parent; name: panel.trailingGlyph; size: 16; color: Theme.inkMuted }
            }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 8
        }
    }
}
