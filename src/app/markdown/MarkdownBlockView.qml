import QtQuick
import Tavro.Core

// One block of a reply: its space above, quote bars and list marker beside
// it, and the content for its kind. Roles of MarkdownDocument arrive as the
// required properties below.
Item {
    id: block

    required property int kind
    required property inlineText content
    required property string code
    required property string language
    required property int level
    required property markdownTableData table
    required property string address
    required property string imageName
    required property real spacing
    required property real inset
    required property var decorations
    required property bool quoted

    property markdownStyle style
    /// The view's direction: prose without a strong character reads so.
    property bool rightToLeft: false
    /// The block's own direction, which its inset, quote bars and list marker
    /// follow: prose by its first strong character, other blocks the view's.
    readonly property bool ownRightToLeft: {
        if (kind === MarkdownKind.Paragraph || kind === MarkdownKind.Heading) {
            const direction = content.direction
            if (direction !== Qt.LayoutDirectionAuto) return direction === Qt.RightToLeft
        }
        return rightToLeft
    }
    LayoutMirroring.enabled: ownRightToLeft
    LayoutMirroring.childrenInherit: true

    readonly property Item body: loader.item
    readonly property real bodyHeight: body ? body.height : 0

    height: spacing + bodyHeight

    Loader {
        id: loader
        y: block.spacing
        anchors.left: parent.left
        anchors.leftMargin: block.inset
        width: block.width - block.inset
        sourceComponent: {
            switch (block.kind) {
            case MarkdownKind.Heading:
            case MarkdownKind.Paragraph: return prose
            case MarkdownKind.Code: return codeBlock
            case MarkdownKind.Table: return tableBlock
            case MarkdownKind.Rule: return rule
            case MarkdownKind.Image: return image
            }
            return null
        }
    }

    Repeater {
        model: block.decorations
        delegate: Item {
            id: mark
            required property var modelData
            objectName: modelData.marker ? "marqueur-liste" : "barre-citation"
            anchors.left: parent.left
            anchors.leftMargin: modelData.x
            width: modelData.width
            y: modelData.marker ? 0 : block.spacing - modelData.extendAbove
            height: modelData.marker ? block.height
                                     : block.bodyHeight + modelData.extendAbove + modelData.extendBelow
            Rectangle {
                visible: !mark.modelData.marker
                anchors.fill: parent
                color: block.style.accent
            }
            Text {
                id: markerText
                visible: mark.modelData.marker
                width: parent.width
                // On the baseline of the item's first line.
                y: block.spacing + (block.body && block.body.firstBaseline !== undefined
                                    ? block.body.firstBaseline : baselineOffset) - baselineOffset
                text: mark.modelData.text
                textFormat: Text.PlainText
                font: block.style.bodyFont
                color: block.quoted ? block.style.muted : block.style.ink
                horizontalAlignment: Text.AlignRight
                Accessible.ignored: true
            }
        }
    }

    Component {
        id: prose
        SpanText {
            content: block.content
            font: block.kind === MarkdownKind.Heading ? block.style.headingFont(block.level) : block.style.bodyFont
            lineHeight: block.kind === MarkdownKind.Heading ? block.style.headingLineHeight : block.style.bodyLineHeight
            color: block.quoted ? block.style.muted : block.style.ink
            codeFont: block.style.codeFont
            codeBackground: block.style.subtle
            linkColor: block.style.link
            mutedColor: block.style.muted
            rightToLeft: block.rightToLeft
            selectionColor: Theme.accent
            selectedTextColor: Theme.onAccent
            MessageSelection.selectable: true
            height: implicitHeight
            Accessible.role: block.kind === MarkdownKind.Heading ? Accessible.Heading : Accessible.StaticText
            Accessible.name: content.plainText
            onLinkActivated: (target) => MarkdownLinks.copyLink(target)
        }
    }

    Component {
        id: codeBlock
        MarkdownCodeBlock {
            code: block.code
            language: block.language
            style: block.style
        }
    }

    Component {
        id: tableBlock
        Flickable {
            id: scroller
            readonly property real firstBaseline: grid.firstBaseline
            height: grid.implicitHeight
            contentWidth: grid.implicitWidth
            contentHeight: grid.implicitHeight
            flickableDirection: Flickable.HorizontalFlick
            interactive: contentWidth > width
            clip: interactive
            MarkdownTable {
                id: grid
                // At the start edge when narrower than the room.
                x: block.rightToLeft ? Math.max(0, scroller.width - width) : 0
                table: block.table
                style: block.style
                    rightToLeft: block.rightToLeft
                availableWidth: block.width - block.inset
                width: implicitWidth
                height: implicitHeight
                Accessible.role: Accessible.Table
                onLinkActivated: (target) => MarkdownLinks.copyLink(target)
            }
        }
    }

    Component {
        id: rule
        // A hairline along the top edge.
        Rectangle {
            height: 1
            color: block.style.line
        }
    }

    Component {
        id: image
        MarkdownBlockedImage {
            address: block.address
            imageName: block.imageName
            style: block.style
        }
    }
}
