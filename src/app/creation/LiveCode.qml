import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Creation

// The tail of a file being written: its last 120 lines, numbered as in the
// whole file, anchored at the bottom so the newest lines stay in view.
Item {
    id: root

    property string text

    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    clip: true
    Accessible.role: Accessible.StaticText
    Accessible.name: tail.text

    Row {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        spacing: 12
        leftPadding: 12

        Label {
            objectName: "gouttiere-direct"
            text: CreationViews.liveGutter(root.text)
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            font: Theme.monoFont(12.5)
            color: Qt.rgba(Theme.inkMuted.r, Theme.inkMuted.g, Theme.inkMuted.b, 0.7)
            Accessible.ignored: true
        }
        Label {
            id: tail
            text: CreationViews.liveTail(root.text)
            textFormat: Text.PlainText
            wrapMode: Text.NoWrap
            font: Theme.monoFont(12.5)
            color: Theme.ink
        }
    }
}
