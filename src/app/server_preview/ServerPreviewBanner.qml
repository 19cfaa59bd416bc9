import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.ServerPreview

// A bordered box under the server preview's views: an icon or a spinner, a
// text, and the actions given as children.
Rectangle {
    id: root

    property string icon: "info"
    property bool spinning: false
    property string text: ""
    property color tint: Theme.inkMuted
    default property alias actions: actionRow.data

    Layout.fillWidth: true
    implicitHeight: row.implicitHeight + 16
    radius: 8
    color: "transparent"
    border.color: Theme.line
    Accessible.role: Accessible.StaticText
    Accessible.name: root.text

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: actionRow.children.length > 0 ? 4 : 12
        spacing: 10

        BusyIndicator {
            visible: root.spinning
            running: root.spinning
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            Accessible.name: root.text
        }
        TavroIcon {
            visible: !root.spinning
            name: root.icon
            size: 18
            color: root.tint
        }
        Label {
            Layout.fillWidth: true
            text: root.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            color: Theme.ink
            font: Theme.uiFont(13)
        }
        RowLayout {
            id: actionRow
            spacing: 2
        }
    }
}
