import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.StoreBuilds

// The centred message of a special state: art, title, body, then the
// actions one under the other; scrolls when the window is small.
Flickable {
    id: pitch
    property Component art: null
    property string title
    property string body
    default property alias actions: actionColumn.data

    clip: true
    contentWidth: width
    contentHeight: Math.max(height, column.implicitHeight + 48)
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: column
        width: Math.min(480, pitch.width - 48)
        x: (pitch.width - width) / 2
        y: Math.max(24, (pitch.height - implicitHeight) / 2)
        spacing: 14
        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            active: pitch.art !== null
            sourceComponent: pitch.art
        }
        Text {
            width: parent.width
            text: pitch.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.serifFont(28)
            color: Theme.ink
        }
        Text {
            width: parent.width
            text: pitch.body
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.uiFont(15)
            color: Theme.inkMuted
        }
        Column {
            id: actionColumn
            width: parent.width
            spacing: 10
        }
    }
}
