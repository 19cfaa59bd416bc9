import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// An identifier of an app: icon, label, and the value always left to
// right, on one line, on the reading direction's start side.
RowLayout {
    id: line
    property string icon
    property string label
    property string value
    spacing: 8
    TavroIcon { name: line.icon; size: 16; color: Theme.inkMuted }
    Text {
        text: line.label
        textFormat: Text.PlainText
        font: Theme.uiFont(13.5)
        color: Theme.inkMuted
    }
    Text {
        Layout.fillWidth: true
        text: line.value
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        // The value reads left to right; it still starts on the line's start side.
        horizontalAlignment: line.LayoutMirroring.enabled ? Text.AlignRight : Text.AlignLeft
        LayoutMirroring.enabled: false
        font: Theme.monoFont(13)
        color: Theme.ink
    }
}
