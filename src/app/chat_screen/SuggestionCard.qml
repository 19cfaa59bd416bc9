import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.ChatScreen
import Tavro.Core

// A suggestion: an icon in a small tile, the label above the prompt; a tap
// anywhere picks the prompt.
AbstractButton {
    id: card

    property string glyph
    property string label
    property string prompt
    signal picked()

    Accessible.name: label + ": " + prompt
    implicitHeight: content.implicitHeight + 24
    implicitWidth: 260
    onClicked: card.picked()

    background: Rectangle {
        radius: 14
        color: card.hovered ? Theme.surfaceMuted : Theme.surface
        border.color: Theme.line
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignTop
            width: 32
            height: 32
            radius: 9
            color: Theme.accentSoft
            TavroIcon { anchors.centerIn: parent; name: card.glyph; size: 18; color: Theme.accentInk }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: card.label
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12)
                color: Theme.inkMuted
            }
            Label {
                Layout.fillWidth: true
                text: card.prompt
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                font: Theme.uiFont(14)
                color: Theme.ink
            }
        }
    }
    FocusRing { }
}
