import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.Messaging

// One message of a support thread; the team's in the highlighted style.
Rectangle {
    id: bubble

    required property var messageId
    required property string header
    required property string body
    required property bool fromSupport
    required property var attachments

    objectName: "support-message-" + messageId
    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 24
    radius: 14
    color: fromSupport ? Theme.accentSoft : Theme.surface
    border.color: Theme.line
    border.width: fromSupport ? 0 : 1

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        spacing: 4
        Text {
            Layout.fillWidth: true
            text: bubble.header
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(12, 600)
            color: Theme.inkMuted
        }
        TextEdit {
            Layout.fillWidth: true
            text: bubble.body
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            horizontalAlignment: TextEdit.AlignLeft
            font: Theme.uiFont(14)
            color: Theme.ink
        }
        Repeater {
            model: bubble.attachments
            delegate: RowLayout {
                required property string modelData
                Layout.fillWidth: true
                spacing: 6
                TavroIcon { name: "attach"; size: 14; color: Theme.inkMuted }
                Text {
                    Layout.fillWidth: true
                    text: parent.modelData
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(12.5)
                    color: Theme.inkMuted
                }
            }
        }
    }
}
