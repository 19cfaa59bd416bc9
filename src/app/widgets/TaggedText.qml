import QtQuick
import Tavro.Core

// A catalog message with tagged words: "<b>" bold (weight 600 unless
// `boldWeight` says otherwise) and named tags as links whose tap runs the
// action `links` holds for that tag. Put outside values through
// TaggedTexts.escape() before formatting the message:
//   TaggedText { text: L10n.l10n.authCodeSent(TaggedTexts.escape(email)) }
SpanText {
    id: tagged

    /// The message with its tags.
    property string text
    /// Tag name to the function a tap on that tag's words runs.
    property var links: ({})

    content: TaggedTexts.parse(text, Object.keys(links))
    font: Theme.uiFont(15)
    color: Theme.ink
    lineHeight: 1.55
    boldWeight: 600
    linkColor: Theme.accentInk
    linkUnderlineColor: Qt.rgba(Theme.accentInk.r, Theme.accentInk.g, Theme.accentInk.b, Theme.accentInk.a * 0.5)
    rightToLeft: LayoutMirroring.enabled
    height: implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: content.plainText

    onLinkActivated: (tag) => {
        const action = tagged.links[tag]
        if (typeof action === "function") action()
    }
}
