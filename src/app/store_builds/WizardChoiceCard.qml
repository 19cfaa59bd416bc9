import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// A choice among a few: radio mark, label over help; tapping anywhere chooses it.
AbstractButton {
    id: card
    property string label
    property string help
    property bool chosen: false
    signal chose()
    width: parent ? parent.width : implicitWidth
    leftPadding: 14
    rightPadding: 14
    topPadding: 12
    bottomPadding: 12
    implicitHeight: content.implicitHeight + topPadding + bottomPadding
    Accessible.name: label
    Accessible.description: help
    Accessible.role: Accessible.RadioButton
    Accessible.checked: chosen
    onClicked: chose()
    background: Rectangle {
        radius: 12
        color: card.chosen ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.08) : Theme.surface
        border.color: card.chosen ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.5) : Theme.line
        FocusRing { parent: card; control: card }
    }
    contentItem: RowLayout {
        id: content
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 2
            width: 18; height: 18; radius: 9
            color: "transparent"
            border.color: card.chosen ? Theme.accent : Theme.inkMuted
            border.width: 2
            Rectangle { anchors.centerIn: parent; width: 8; height: 8; radius: 4; color: Theme.accent; visible: card.chosen }
        }
        Column {
            Layout.fillWidth: true
            spacing: 2
            Text {
                width: parent.width
                text: card.label
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14, 600)
                color: Theme.ink
            }
            Text {
                width: parent.width
                visible: text !== ""
                text: card.help
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13)
                color: Theme.inkMuted
            }
        }
    }
}
