import QtQuick
import Tavro

// The signed-in person's round picture: a person glyph for a guest, else the
// account's initial on the accent.
Rectangle {
    id: avatar

    /// The account's initial ("?" without an account); see UserView.initial.
    property string initial
    property bool guest: false
    property real size: 34

    width: size
    height: size
    radius: size / 2
    color: guest ? Theme.surfaceMuted : Theme.accent
    Accessible.role: Accessible.Graphic
    Accessible.name: guest ? "" : text.text

    TavroIcon {
        anchors.centerIn: parent
        visible: avatar.guest
        name: "person"
        size: avatar.size * 0.47
        color: Theme.inkMuted
    }
    Text {
        id: text
        objectName: "avatar-initial"
        anchors.centerIn: parent
        visible: !avatar.guest
        text: avatar.initial !== "" ? avatar.initial : "?"
        textFormat: Text.PlainText
        font: Theme.uiFont(avatar.size * 0.41, 600)
        color: Theme.onAccent
    }
}
