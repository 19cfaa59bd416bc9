import QtQuick

// Scrolls `flickable` so that the item taking the keyboard focus inside it
// comes into view: Tab must never move the focus to a row out of sight.
Item {
    id: reveal

    required property Flickable flickable
    property real margin: 12

    width: 0
    height: 0

    Connections {
        target: reveal.Window.window
        function onActiveFocusItemChanged() {
            const item = reveal.Window.activeFocusItem
            const view = reveal.flickable
            if (!item || !view)
                return
            let inside = false
            for (let at = item.parent; at && !inside; at = at.parent)
                inside = at === view.contentItem
            if (!inside)
                return
            const top = item.mapToItem(view.contentItem, 0, 0).y
            const bottom = top + item.height
            const last = Math.max(0, view.contentHeight - view.height)
            if (top - reveal.margin < view.contentY)
                view.contentY = Math.max(0, top - reveal.margin)
            else if (bottom + reveal.margin > view.contentY + view.height)
                view.contentY = Math.min(last, bottom + reveal.margin - view.height)
        }
    }
}
