import QtQuick
import Tavro.Core
import Tavro.WorkspaceViews

// A change's action as a small pill: New, Modified or Deleted.
Rectangle {
    id: badge

    /// 0 create, 1 update, 2 delete.
    property int action: 1
    property string text
    readonly property color ink: action === 0 ? Theme.success : action === 2 ? Theme.danger : Theme.accentInk

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 4
    radius: height / 2
    color: action === 1 ? Theme.accentSoft : Qt.rgba(ink.r, ink.g, ink.b, 0.12)

    Text {
        id: label
        anchors.centerIn: parent
        text: badge.text
        textFormat: Text.PlainText
        font: Theme.uiFont(11.5, 600)
        color: badge.ink
    }
}
