import QtQuick
import Tavro.Core

// The prose of an assistant reply, revealed progressively while it streams in
// (or when this client started it in this run), else shown whole; drawn by
// MarkdownView. The message view gives it the objectName "answer-" + key.
Item {
    id: root

    /// The prose received so far.
    property alias text: reveal.text
    /// The same prose as it grows (a reply's `proseText`): each change
    /// costs what it adds.
    property alias source: reveal.source
    /// The message is pending or streaming.
    property bool live: false
    /// The reply was begun by this client in this run.
    property bool fresh: false
    /// The message's local key.
    property string revealKey
    /// The view that scrolls the messages.
    property alias viewport: view.viewport
    readonly property alias reveal: reveal
    readonly property alias view: view

    implicitWidth: view.implicitWidth
    implicitHeight: view.implicitHeight

    MarkdownView {
        id: view
        width: root.width
    }

    StreamingReveal {
        id: reveal
        document: view.document
        live: root.live
        fresh: root.fresh
        revealKey: root.revealKey
        reducedMotion: MotionPreference.reduced
    }
}
