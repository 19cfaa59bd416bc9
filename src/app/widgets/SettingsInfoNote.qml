import QtQuick
import QtQuick.Layouts
import Tavro.Core

// A bordered note on the raised surface: a muted icon and the text.
Rectangle {
    id: note
    property string icon: "info"
    property string text

    Layout.fillWidth: true
    implicitHeight: label.implicitHeight + 24
    radius: 12
    color: Theme.surfaceMuted
    border.color: Theme.line
    Accessible.role: Accessible.StaticText
    Accessible.name: note.text

    TavroIcon {
        id: glyph
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 12
        name: note.icon
        size: 18
        color: Theme.inkMuted
    }
    Text {
        id: label
        anchors.left: glyph.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        text: note.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(13)
        color: Theme.ink
        Accessible.ignored: true
    }
}
