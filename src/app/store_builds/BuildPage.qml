import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.StoreBuilds

// The frame of a store-build page: one centred column, at most `maxWidth`
// wide, scrolling vertically; its children take its full width.
Flickable {
    id: page
    property real maxWidth: 760
    property real spacing: 16
    default property alias content: column.data
    /// The column that holds the page's parts.
    readonly property alias contentColumn: column

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    Column {
        id: column
        y: 24
        // Never negative: parts made before the page has its size lay out from zero.
        width: Math.max(0, Math.min(page.maxWidth, page.width - 48))
        x: (page.width - width) / 2
        spacing: page.spacing
    }
}
