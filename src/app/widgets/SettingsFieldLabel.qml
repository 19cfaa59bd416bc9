import QtQuick
import QtQuick.Layouts
import Tavro.Core

// The label always standing over a settings form field.
Text {
    Layout.fillWidth: true
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignLeft
    font: Theme.uiFont(13, 600)
    color: Theme.ink
    Accessible.ignored: true
}
