import QtQuick
import Tavro.Core

// An image of a reply, never loaded: a line naming it. A tap copies its
// address (when it has one), like a link.
Item {
    id: line

    required property string address
    required property string imageName
    required property markdownStyle style
    readonly property bool tappable: address !== ""
    readonly property string label: L10n.l10n.linkImageBlocked(imageName)
    readonly property real firstBaseline: caption.y + caption.baselineOffset

    implicitHeight: Math.max(icon.height, caption.implicitHeight) + 8
    height: implicitHeight

    Accessible.role: tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: label
    Accessible.onPressAction: if (tappable) MarkdownLinks.copyLink(address)

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: line.style.ink
        opacity: tap.pressed ? 0.10 : (hover.hovered && line.tappable ? 0.05 : 0)
    }

    TavroIcon {
        id: icon
        name: "image"
        size: 18
        color: line.style.muted
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: caption.verticalCenter
    }

    Text {
        id: caption
        objectName: "blockedImageText"
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        y: 4
        text: line.label
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: line.style.bodyFont
        color: line.style.muted
        Accessible.ignored: true
    }

    HoverHandler {
        id: hover
        enabled: line.tappable
        cursorShape: Qt.PointingHandCursor
    }

    TapHandler {
        id: tap
        enabled: line.tappable
        onTapped: MarkdownLinks.copyLink(line.address)
    }
}
