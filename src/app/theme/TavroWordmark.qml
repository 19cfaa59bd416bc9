import QtQuick
import Tavro.Core

// The mark beside the product name; one node "Tavro" for screen readers.
Row {
    id: wordmark
    property real markSize: 28
    property real textSize: 23
    spacing: markSize * 0.34
    Accessible.role: Accessible.StaticText
    Accessible.name: "Tavro"

    TavroMark {
        size: wordmark.markSize
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: "tavro"
        textFormat: Text.PlainText
        color: Theme.ink
        font.family: "Geist"
        font.weight: 600
        font.pixelSize: wordmark.textSize
        font.letterSpacing: -0.03 * wordmark.textSize
        lineHeight: 1.0
        Accessible.ignored: true
    }
}
