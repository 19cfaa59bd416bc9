import QtQuick
import Tavro

// A catalog text with tagged spans: the spans named in `links` are links
// that report their tag, `b` spans are bold in `boldColor`. Every text is
// escaped by TaggedTextFormat; outside values were escaped before the tags.
Text {
    id: tagged

    /// The tagged text, such as "<terms>Terms</terms>".
    property string source
    /// The tags shown as links.
    property var links: []
    property color boldColor: Theme.ink

    signal tagActivated(string tag)

    text: TaggedTextFormat.styled(source, links, boldColor)
    textFormat: Text.StyledText
    wrapMode: Text.Wrap
    linkColor: Theme.accentInk
    Accessible.role: Accessible.StaticText
    Accessible.name: TaggedTextFormat.plain(source)

    onLinkActivated: (link) => tagged.tagActivated(link.substring(4))

    HoverHandler {
        cursorShape: tagged.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
