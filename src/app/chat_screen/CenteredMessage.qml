import QtQuick
import QtQuick.Controls
import Tavro.ChatScreen
import Tavro.Core

// A text centred in its place, in the error colour (a failed load).
Item {
    id: root
    objectName: "centeredMessage"

    property string text

    Label {
        anchors.fill: parent
        anchors.margins: 24
        text: root.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: Theme.danger
        font: Theme.uiFont(14)
    }
}
