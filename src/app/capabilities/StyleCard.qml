import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Capabilities
import Tavro.Core

// One response style; the chosen one has the stronger border and a check.
AbstractButton {
    id: card

    property string styleKey
    property string title
    property string detail
    property bool chosen: false

    objectName: "style-" + styleKey
    implicitHeight: column.implicitHeight + 28
    padding: 14
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.selected: chosen
    Keys.onReturnPressed: card.clicked()

    background: Rectangle {
        radius: 14
        color: card.chosen ? Theme.accentSoft : Theme.surface
        border.color: card.chosen ? Theme.accent : Theme.line
        border.width: card.chosen ? 2 : 1
    }
    contentItem: Item {
        implicitHeight: column.implicitHeight
        ColumnLayout {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top }
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: card.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(14.5, 600)
                    color: Theme.ink
                }
                TavroIcon {
                    name: "check"
                    size: 16
                    color: Theme.accent
                    opacity: card.chosen ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 150 } }
                }
            }
            Text {
                Layout.fillWidth: true
                text: card.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5)
                color: Theme.inkMuted
            }
        }
    }
    FocusRing {}
}
