import QtQuick
import QtQuick.Layouts
import Tavro.Auth
import Tavro.Core

// The label above a form field.
Text {
    Layout.fillWidth: true
    Layout.bottomMargin: 7
    leftPadding: 2
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignLeft
    font: Theme.uiFont(13.5, 500)
    color: Theme.ink
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
