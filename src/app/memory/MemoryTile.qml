import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Memory

// One memory: its text and when it was added; a tap edits, the menu button,
// a long press or a secondary click open its menu.
ItemDelegate {
    id: tile
    property string memoryId
    property string content
    property string addedOn
    property bool dimmed: false
    /// Its menu is asked for: at the point (x, y) of `anchor`, or under
    /// `anchor` (the options button) when x is NaN.
    signal menuRequested(Item anchor, real x, real y)

    objectName: "souvenir-" + memoryId
    opacity: dimmed ? 0.62 : 1
    padding: 14
    Accessible.name: content
    onPressAndHold: tile.menuRequested(optionsButton, NaN, NaN)

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => tile.menuRequested(tile, eventPoint.position.x, eventPoint.position.y)
    }
    background: Rectangle {
        radius: 14
        color: Theme.surface
        border.color: Theme.line
        FocusRing { control: tile; anchors.fill: parent }
    }
    contentItem: RowLayout {
        spacing: 8
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text { Layout.fillWidth: true; text: tile.content; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(14); color: Theme.ink }
            Text { Layout.fillWidth: true; visible: tile.addedOn !== ""; text: tile.addedOn; textFormat: Text.PlainText; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(12); color: Theme.inkMuted }
        }
        ToolButton {
            id: optionsButton
            objectName: "souvenir-options-" + tile.memoryId
            Layout.alignment: Qt.AlignTop
            Accessible.name: L10n.l10n.messageOptions
            onClicked: tile.menuRequested(optionsButton, NaN, NaN)
            TavroIcon { anchors.centerIn: parent; name: "more"; size: 18; color: Theme.inkMuted }
            PlainToolTip { visible: parent.hovered; text: L10n.l10n.messageOptions }
            FocusRing { control: parent }
        }
    }
}
