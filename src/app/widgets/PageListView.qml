import QtQuick
import Tavro.Core

// A list from outside inside a page that scrolls as a whole. In the page's
// layout it takes the height of all its rows, but it builds only the rows
// that the page shows and a margin around them, kept in reading order for
// Tab; FocusInView on the page brings the next rows in as the keys move on.
// `cutNote`, when not empty, says under the rows that the list was cut.
Item {
    id: root

    property alias model: list.model
    property alias delegate: list.delegate
    property alias spacing: list.spacing
    /// Says under the rows that only part of the list was read.
    property string cutNote
    readonly property alias count: list.count
    /// The view (tests read what it built).
    readonly property alias view: list

    implicitHeight: rows.height + (note.visible ? note.implicitHeight : 0)

    // The rows' place in the page: the view covers the part of it that shows.
    Item {
        id: rows
        width: root.width
        height: list.contentHeight

        ViewportSpan {
            id: span
            target: rows
            onSpanChanged: list.follow()
        }

        ListView {
            id: list
            width: rows.width
            y: span.top
            height: Math.max(1, span.bottom - span.top)
            interactive: false
            keyNavigationEnabled: false
            currentIndex: -1
            highlightFollowsCurrentItem: false

            // The view moves with the page: rows of unknown height above the
            // ones shown change only the view's estimate of where the list
            // starts, never the rows on screen. At the list's ends the view
            // meets them exactly.
            property real followedTop: 0
            function follow() {
                const shift = span.top - followedTop
                followedTop = span.top
                if (span.top <= 0)
                    contentY = originY
                else if (span.bottom >= rows.height)
                    contentY = originY + contentHeight - Math.max(1, span.bottom - span.top)
                else
                    contentY += shift
            }
            onCountChanged: follow()

            DelegateTabOrder { content: list.contentItem }
        }
    }

    Text {
        id: note
        objectName: root.objectName + "-coupee"
        visible: root.cutNote !== ""
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: rows.bottom
        topPadding: 10
        bottomPadding: 10
        leftPadding: 12
        rightPadding: 12
        text: root.cutNote
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(12.5)
        color: Theme.inkMuted
    }
}
