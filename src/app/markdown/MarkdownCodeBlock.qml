import QtQuick
import Tavro.Core

// A code block of a reply: plain monospace text on the subtle surface, always
// left to right, scrolling sideways when a line is long. This is the one place
// where code of replies is drawn: highlighting plugs in here.
Rectangle {
    id: frame

    required property string code
    /// First word of the block's info string ("python"), may be empty.
    required property string language
    required property markdownStyle style
    // A taller line's extra room goes below the glyphs; half of it moves
    // above, so the code sits in the middle of its padding.
    readonly property real halfLeading: (style.codeLineHeight - 1) * metrics.height / 2
    readonly property real firstBaseline: style.codePadding + halfLeading + codeText.baselineOffset

    implicitHeight: codeText.implicitHeight + 2 * style.codePadding
    height: implicitHeight
    color: style.subtle
    border.width: 1
    border.color: style.line
    radius: style.codeRadius
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    FontMetrics {
        id: metrics
        font: frame.style.codeFont
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: frame.style.codePadding
        contentWidth: codeText.implicitWidth
        contentHeight: codeText.implicitHeight
        flickableDirection: Flickable.HorizontalFlick
        interactive: contentWidth > width
        clip: interactive

        // Read-only and selected by the list that holds the reply, not by
        // itself (a TextEdit, as Text cannot show a selection).
        TextEdit {
            id: codeText
            objectName: "codeText"
            y: frame.halfLeading
            text: frame.code
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: false
            activeFocusOnPress: false
            // Presses go through to the list, which selects.
            enabled: false
            font: frame.style.codeFont
            color: frame.style.ink
            selectionColor: Theme.accent
            selectedTextColor: Theme.onAccent
            MessageSelection.selectable: true
            DocumentLineHeight {
                document: codeText.textDocument
                lineHeight: frame.style.codeLineHeight
            }
            Accessible.role: Accessible.StaticText
            Accessible.name: frame.code
        }
    }
}
