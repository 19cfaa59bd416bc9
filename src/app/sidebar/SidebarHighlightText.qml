import QtQuick
import Tavro.Core
import Tavro.Sidebar

// A highlighted line of a search result: matches are the text's bold runs
// drawn on its code background, in the accent colour; at most `lines` lines,
// the last ending in an ellipsis when the text is longer.
Item {
    id: box

    property alias content: span.content
    property real size: 14
    property int weight: 400
    property real lineHeight: 1.35
    property int lines: 1
    property color color: Theme.ink

    readonly property bool truncated: span.truncated
    readonly property string shownText: span.shownText

    implicitHeight: span.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: span.content.plainText

    SpanText {
        id: span
        width: parent.width
        font: Theme.uiFont(box.size, box.weight)
        codeFont: Theme.uiFont(box.size, box.weight)
        color: box.color
        lineHeight: box.lineHeight
        maximumLineCount: box.lines
        boldWeight: 600
        boldColor: Theme.accent
        codeBackground: Theme.accentSoft
        rightToLeft: box.LayoutMirroring.enabled
    }
}
