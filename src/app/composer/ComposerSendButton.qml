import QtQuick
import QtQuick.Controls
import Tavro.Composer
import Tavro.Core

// The send button: an arrow on the accent while sending is possible, muted on
// the outline colour when not (no taps), a stop glyph on the text colour
// while a reply is under way. Its tooltip says why it cannot send; a
// disabled button gets no hover, so the wrapper watches it.
Item {
    id: wrapper

    required property ComposerController composer

    implicitWidth: send.implicitWidth
    implicitHeight: send.implicitHeight

    HoverHandler {
        id: hover
    }

    ComposerRoundButton {
        id: send
        objectName: "send"
        anchors.fill: parent

        readonly property bool streaming: wrapper.composer.streaming

        enabled: wrapper.composer.sendEnabled
        glyph: streaming ? "stop" : "up"
        glyphSize: streaming ? 16 : 18
        fill: streaming ? Theme.ink : enabled ? Theme.accent : Theme.line
        outline: "transparent"
        glyphColor: streaming ? Theme.surface : enabled ? Theme.onAccent : Theme.inkMuted
        tooltip: wrapper.composer.sendLabel
        tooltipShown: hover.hovered
        onClicked: streaming ? wrapper.composer.stop() : wrapper.composer.send()
    }
}
