import QtQuick
import QtQuick.Layouts
import Tavro.Core

// The message under a form field, shown while it has one.
Text {
    Layout.fillWidth: true
    Layout.topMargin: 4
    visible: text !== ""
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignLeft
    font: Theme.uiFont(12.5)
    color: Theme.danger
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
}
