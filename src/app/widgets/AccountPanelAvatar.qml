import QtQuick
import Tavro.Core

// The person's round avatar: the person glyph for a guest, else the
// account's initial on the accent colour.
Rectangle {
    id: avatar

    property bool guest: false
    property string initial: "?"
    property real size: 34

    width: size
    height: size
    radius: size / 2
    color: guest ? Theme.line : Theme.accent
    Accessible.ignored: true

    TavroIcon {
        visible: avatar.guest
        anchors.centerIn: parent
        name: "person"
        size: avatar.size * 0.47
        color: Theme.inkMuted
    }
    Text {
        visible: !avatar.guest
        anchors.centerIn: parent
        text: avatar.initial
        textFormat: Text.PlainText
        font: Theme.uiFont(avatar.size * 0.41, 600)
        color: Theme.onAccent
    }
}
