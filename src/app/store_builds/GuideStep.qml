import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// A numbered step of a vertical guide: the number in a circle, a line down
// to the next step (not after the last), the title, body, illustration and link.
Item {
    id: step
    property int number: 1
    property string title
    property string body
    property Component illustration: null
    /// The address of the console page, with `linkLabel`.
    property string linkAddress
    property string linkLabel
    property bool last: false

    objectName: "etape-" + number

    width: parent ? parent.width : implicitWidth
    implicitHeight: content.implicitHeight + (last ? 0 : 22)

    // Anchored, not placed by x, so the number sits at the start in both directions.
    Rectangle {
        id: circle
        anchors.left: parent.left
        width: 28; height: 28; radius: 14
        color: Theme.accentSoft
        Text {
            anchors.centerIn: parent
            text: String(step.number)
            textFormat: Text.PlainText
            font: Theme.uiFont(13, 700)
            color: Theme.accent
        }
    }
    Rectangle {
        objectName: "ligne-etape"
        visible: !step.last
        anchors.left: parent.left
        anchors.leftMargin: circle.width / 2 - 1
        y: circle.height + 4
        width: 2
        height: step.height - circle.height - 8
        color: Theme.line
    }
    ColumnLayout {
        id: content
        anchors.left: circle.right
        anchors.leftMargin: 14
        // Never negative: a layout given a negative width before the page has its size stays broken.
        width: Math.max(0, step.width - circle.width - 14)
        spacing: 6
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: step.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(15, 600)
            color: Theme.accentInk
        }
        Text {
            Layout.fillWidth: true
            text: step.body
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13.5)
            color: Theme.inkMuted
        }
        Loader {
            Layout.fillWidth: true
            Layout.topMargin: 4
            active: step.illustration !== null
            visible: active
            sourceComponent: step.illustration
        }
        ConsoleLinkButton {
            visible: step.linkAddress !== ""
            Layout.topMargin: 2
            text: step.linkLabel
            address: step.linkAddress
        }
    }
}
