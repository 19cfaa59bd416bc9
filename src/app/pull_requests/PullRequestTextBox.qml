import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.PullRequests

// A tinted, rounded box at most 200 high whose selectable text scrolls inside it.
Rectangle {
    id: box

    property string text

    implicitHeight: Math.min(body.implicitHeight + 20, 200)
    radius: 8
    color: Theme.surfaceMuted

    ScrollView {
        id: scroller
        anchors.fill: parent
        anchors.margins: 10
        clip: true
        TextEdit {
            id: body
            objectName: box.objectName + "-texte"
            width: scroller.availableWidth
            text: box.text
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font: Theme.uiFont(13.5)
            color: Theme.ink
            Accessible.role: Accessible.StaticText
            Accessible.name: box.text
        }
    }
}
