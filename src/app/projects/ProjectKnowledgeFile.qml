import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Projects

// One knowledge file: glyph, name, kind and size, and a remove button
// unless the project is read-only.
Rectangle {
    id: tile

    property string fileName
    property string fileDetail
    property bool fileImage: false
    property bool removable: false
    property string fileRemoveLabel
    signal remove()

    implicitHeight: 48
    radius: 10
    color: Theme.surfaceMuted

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 6
        spacing: 10
        TavroIcon { name: tile.fileImage ? "image" : "file"; size: 18; color: Theme.inkMuted }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Text {
                Layout.fillWidth: true
                text: tile.fileName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13, 500)
                color: Theme.ink
            }
            Text {
                Layout.fillWidth: true
                text: tile.fileDetail
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(11.5)
                color: Theme.inkMuted
            }
        }
        ToolButton {
            id: removeButton
            objectName: tile.objectName + "-retirer"
            visible: tile.removable
            implicitWidth: 30
            implicitHeight: 30
            Accessible.name: tile.fileRemoveLabel
            PlainToolTip {
                visible: removeButton.hovered
                text: tile.fileRemoveLabel
            }
            onClicked: tile.remove()
            TavroIcon { anchors.centerIn: parent; name: "close"; size: 14; color: Theme.inkMuted }
        }
    }
}
