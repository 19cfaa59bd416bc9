import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.Organizations

// One benefit of the pitch: an icon in a bordered square, a title and a detail.
RowLayout {
    id: benefit

    property string glyph
    property string title
    property string detail

    Layout.fillWidth: true
    Layout.preferredWidth: 1
    spacing: 12

    Rectangle {
        objectName: "avantage-icone"
        Layout.alignment: Qt.AlignTop
        // A layout sizes its items from these, not from width and height.
        Layout.preferredWidth: 36
        Layout.preferredHeight: 36
        radius: 10
        color: "transparent"
        border.color: Theme.line
        border.width: 1
        TavroIcon {
            anchors.centerIn: parent
            name: benefit.glyph
            size: 18
            color: Theme.accentInk
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: benefit.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(14, 600)
            color: Theme.ink
        }
        Text {
            Layout.fillWidth: true
            text: benefit.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13)
            color: Theme.inkMuted
        }
    }
}
