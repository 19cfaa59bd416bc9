import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// The file of a form: its label over a box that opens the picker; the box
// shows the chosen file's name, or asks to choose one; its error below.
ColumnLayout {
    id: row
    property string label
    property string fileName
    property string error
    property string key
    signal pickRequested()
    readonly property AppLocalizations l10n: L10n.l10n

    width: parent ? parent.width : implicitWidth
    spacing: 6
    Text {
        Layout.fillWidth: true
        text: row.label
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(14, 600)
        color: Theme.ink
    }
    AbstractButton {
        id: box
        objectName: row.key
        Layout.fillWidth: true
        implicitHeight: 48
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: row.label + ", " + (row.fileName !== "" ? row.fileName : row.l10n.storeBuildChooseFile)
        onClicked: row.pickRequested()
        background: Rectangle {
            radius: 12
            color: Theme.surface
            border.width: 1
            border.color: row.error !== "" ? Theme.danger : Theme.line
        }
        FocusRing {}
        contentItem: RowLayout {
            spacing: 10
            TavroIcon {
                Layout.leftMargin: 12
                name: row.fileName === "" ? "up" : "fileText"
                size: 18
                color: Theme.accent
            }
            Text {
                Layout.fillWidth: true
                text: row.fileName !== "" ? row.fileName : row.l10n.storeBuildChooseFile
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14, row.fileName !== "" ? 500 : 600)
                color: row.fileName !== "" ? Theme.accentInk : Theme.accent
            }
            Text {
                Layout.rightMargin: 12
                visible: row.fileName !== ""
                text: row.l10n.storeBuildChangeFile
                textFormat: Text.PlainText
                font: Theme.uiFont(13.5, 600)
                color: Theme.accent
            }
        }
    }
    Text {
        objectName: row.key + "-erreur"
        Layout.fillWidth: true
        visible: row.error !== ""
        text: row.error
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(12.5)
        color: Theme.danger
    }
}
