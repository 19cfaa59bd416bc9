import QtQuick
import QtQuick.Controls
import Tavro.Core

// The program's menu on the desktop: it opens at what asked for it (under a
// button, its end edge on the button's, or at the pointer), in the
// program's font and colours, over a window it does not dim. Its rows are
// MenuRows, which close it as they act; the arrow keys move between them,
// Escape closes it. A row that may be absent binds its height to its
// visibility: the menu's list leaves room for a hidden row.
Menu {
    id: menu

    /// Opens under `button`, its end edge on the button's end edge.
    function openUnder(button) {
        popup(button, TavroApp.rightToLeft ? 0 : button.width - width, button.height + 4)
    }
    /// Opens at the point (x, y) of `item`, its start corner there.
    function openAt(item, x, y) {
        popup(item, TavroApp.rightToLeft ? x - width : x, y)
    }
    /// Opens at the point (x, y) of `item`, or under it when x is NaN.
    function openFrom(item, x, y) {
        if (isNaN(x)) openUnder(item)
        else openAt(item, x, y)
    }

    // The widest row sets the width, within bounds (hidden rows count too:
    // every row reads as hidden while the menu is closed).
    implicitWidth: {
        let widest = 0
        for (let i = 0; i < count; ++i) {
            const row = itemAt(i)
            if (row) widest = Math.max(widest, row.implicitWidth)
        }
        return Math.min(360, Math.max(200, widest + leftPadding + rightPadding))
    }
    margins: 8
    padding: 6
    font: Theme.uiFont(14)
    modal: false
    dim: false

    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Math.min(100, Theme.animationDuration) } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Math.min(80, Theme.animationDuration) } }

    background: Rectangle {
        radius: 14
        color: Theme.surface
        border.width: 1
        border.color: Theme.line
    }

    contentItem: ListView {
        // Above the window's root: it mirrors on its own.
        LayoutMirroring.enabled: TavroApp.rightToLeft
        LayoutMirroring.childrenInherit: true
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: Window.window ? contentHeight + menu.topPadding + menu.bottomPadding > Window.window.height : false
        clip: true
        currentIndex: menu.currentIndex
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}
    }
}
