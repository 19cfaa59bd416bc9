import QtQuick
import QtQuick.Layouts
import Tavro.Auth
import Tavro.Core

// The head of a sign-in step: the mark, the title in the serif style and
// the subtitle.
ColumnLayout {
    id: header

    property string title
    property string subtitle
    property real markSize: 48
    property real titleSize: 32

    spacing: 0
    Layout.fillWidth: true

    TavroMark {
        Layout.alignment: Qt.AlignHCenter
        size: header.markSize
    }
    Text {
        Layout.fillWidth: true
        Layout.topMargin: 20
        text: header.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: Theme.serifFont(header.titleSize)
        color: Theme.ink
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        Layout.fillWidth: true
        Layout.topMargin: 10
        visible: header.subtitle !== ""
        text: header.subtitle
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: Theme.uiFont(15)
        lineHeight: 1.5
        color: Theme.inkMuted
        Accessible.name: text
    }
}
