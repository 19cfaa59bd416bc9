import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Projects

// One project on the list page: folder tile, name and badge, up to two
// lines of description, and the footer pushed to the bottom.
ItemDelegate {
    id: card

    property string cardName
    property string cardDescription
    property string cardFooter
    property bool cardShared: false

    Accessible.name: cardName
    padding: 16
    implicitHeight: content.implicitHeight + topPadding + bottomPadding

    background: Rectangle {
        radius: 14
        color: card.hovered ? Theme.surfaceMuted : Theme.surface
        border.width: 1
        border.color: Theme.line
    }

    contentItem: ColumnLayout {
        id: content
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                width: 32
                height: 32
                radius: 8
                color: Theme.accentSoft
                TavroIcon { anchors.centerIn: parent; name: "folder"; size: 18; color: Theme.accentInk }
            }
            Text {
                Layout.fillWidth: true
                text: card.cardName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(15, 600)
                color: Theme.ink
            }
            ProjectSharedBadge { visible: card.cardShared }
        }
        Text {
            Layout.fillWidth: true
            visible: card.cardDescription !== ""
            text: card.cardDescription
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13.5)
            color: Theme.inkMuted
        }
        Item { Layout.fillHeight: true; Layout.minimumHeight: 0 }
        Text {
            Layout.fillWidth: true
            visible: card.cardFooter !== ""
            text: card.cardFooter
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(12)
            color: Theme.inkMuted
        }
    }
}
