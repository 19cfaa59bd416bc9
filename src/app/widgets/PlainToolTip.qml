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

    /// Where it shows: "" above the item (the style's place), "below" it, or
    /// "start" or "end" beside it, for an item whose neighbour above takes clicks.
    property string side: ""

    readonly property bool beside: side === "start" || side === "end"
    // The application's direction, not TavroApp's: tooltips also show where no app root is made.
    readonly property bool toTheRight: (side === "end") !== (Qt.application.layoutDirection === Qt.RightToLeft)

    x: !parent ? 0
       : !beside ? (parent.width - implicitWidth) / 2
       : toTheRight ? parent.width + 6 : -implicitWidth - 6
    y: !parent ? 0
       : beside ? (parent.height - implicitHeight) / 2
       : side === "below" ? parent.height + 6 : -implicitHeight - 24

    // Gone at once when the pointer leaves: while fading out it would still
    // take the click meant for what lies under it.
    exit: null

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
