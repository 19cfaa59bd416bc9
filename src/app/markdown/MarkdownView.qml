import QtQuick
import Tavro.Core

// One piece of Markdown (a reply's prose, an agent's result), drawn block by
// block in the reply style sheet of the theme. Links are copied on tap, never
// opened; images are never fetched. Not selectable by itself: selection
// belongs to the list that holds the messages.
Item {
    id: view

    /// The Markdown source. StreamingMarkdown hands its revealed prefix to
    /// `document` directly instead.
    property alias text: doc.text
    readonly property MarkdownDocument document: doc
    /// The view that scrolls this text, so blocks far off screen drop their drawing.
    property alias viewport: blocks.viewport
    readonly property markdownStyle style: MarkdownStyles.current
    readonly property bool rightToLeft: LayoutMirroring.enabled

    implicitWidth: 480
    implicitHeight: blocks.implicitHeight

    MarkdownDocument {
        id: doc
        // A long text arrives over a few frames rather than stopping one.
        parseStep: 32768
    }

    MarkdownBlockList {
        id: blocks
        objectName: "markdownBlocks"
        width: view.width
        height: implicitHeight
        model: doc
        buildsMargin: !doc.parsing
        delegate: Component {
            MarkdownBlockView {
                style: view.style
                rightToLeft: view.rightToLeft
            }
        }
    }
}
