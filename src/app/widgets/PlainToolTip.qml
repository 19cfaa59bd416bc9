import QtQuick
import QtQuick.Controls
import Tavro.Core

// The program's one tooltip, declared inside the item it describes
// (`PlainToolTip { visible: button.hovered; text: button.label }`). Its text
// is always drawn as written: tooltips carry titles, names and addresses
// from outside, and the style's own tooltip would render them as markup and
// fetch their images. The attached `ToolTip.text` is not used anywhere.
ToolTip {
    id: tip

    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.uiFont(12.5)
        color: Theme.surface
    }

    background: Rectangle {
        color: Theme.ink
        radius: 8
    }
}
