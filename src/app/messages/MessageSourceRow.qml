import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Messages

// One source in the unfolded list: its domain mark, label (two lines at
// most) and domain, and an arrow; a tap opens it in the browser.
ItemDelegate {
    id: row

    required property int index
    required property string caption
    required property string detail
    required property string mark
    signal open(int row)

    objectName: "source-ligne-" + index
    padding: 10
    Accessible.role: Accessible.Link
    Accessible.name: L10n.l10n.sourceOpen(caption)
    onClicked: row.open(index)

    background: Rectangle {
        color: row.hovered ? Theme.surfaceMuted : "transparent"
        Rectangle {
            visible: row.index > 0
            width: parent.width
            height: 1
            color: Theme.line
        }
    }

    contentItem: RowLayout {
        spacing: 10
        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 24
            implicitHeight: 24
            radius: 12
            color: Theme.accentSoft
            Text {
                anchors.centerIn: parent
                text: row.mark
                textFormat: Text.PlainText
                font: Theme.uiFont(24 * 0.58, 700)
                color: Theme.accent
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.caption
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
                font: Theme.uiFont(13.5, 500)
                color: Theme.ink
            }
            Text {
                Layout.fillWidth: true
                text: row.detail
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.uiFont(12)
                color: Theme.inkMuted
            }
        }
        TavroIcon {
            name: "arrowUpRight"
            size: 14
            color: Theme.inkMuted
            rightToLeft: row.mirrored
        }
    }
    FocusRing { }
}
