import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.PullRequests

// A warning line: the icon and the text in one colour, the text wrapping
// beside the icon.
RowLayout {
    id: warning

    property string icon
    property string text
    property color color: Theme.danger

    spacing: 8
    Layout.fillWidth: true
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    TavroIcon {
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 2
        name: warning.icon
        size: 15
        color: warning.color
    }
    Text {
        objectName: warning.objectName + "-texte"
        Layout.fillWidth: true
        text: warning.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.uiFont(13)
        color: warning.color
        Accessible.ignored: true
    }
}
