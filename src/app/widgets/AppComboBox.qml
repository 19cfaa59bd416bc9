import QtQuick
import QtQuick.Controls
import Tavro.Core

// A drop-down in the program's font and colours: a rounded field with the
// chosen value and a chevron. Its list opens under it, no taller than
// `maxListHeight` (it scrolls), the chosen value marked.
ComboBox {
    id: box

    /// The open list's greatest height.
    property real maxListHeight: 280

    font: Theme.uiFont(14)
    implicitHeight: 40
    leftPadding: 12
    rightPadding: 12
    spacing: 8

    contentItem: Text {
        // Room for the chevron.
        leftPadding: box.mirrored ? box.indicator.width + box.spacing : 0
        rightPadding: box.mirrored ? 0 : box.indicator.width + box.spacing
        text: box.displayText
        textFormat: Text.PlainText
        font: box.font
        color: Theme.ink
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
    }

    indicator: TavroIcon {
        x: box.mirrored ? box.leftPadding : box.width - width - box.rightPadding
        y: (box.height - height) / 2
        name: "chevronDown"
        size: 14
        color: Theme.inkMuted
    }

    background: Rectangle {
        implicitWidth: 96
        radius: 10
        color: box.hovered ? Theme.surfaceMuted : Theme.surface
        border.width: 1
        border.color: box.popup.visible ? Theme.accent : Theme.line
    }

    FocusRing { control: box; radius: 13 }

    delegate: ItemDelegate {
        id: choice
        required property int index
        objectName: box.objectName + "-" + index
        width: ListView.view ? ListView.view.width : implicitWidth
        implicitHeight: 36
        leftPadding: 10
        rightPadding: 10
        highlighted: box.highlightedIndex === index
        text: box.textAt(index)
        Accessible.name: text
        contentItem: Text {
            text: choice.text
            textFormat: Text.PlainText
            font: Theme.uiFont(14, box.currentIndex === choice.index ? 600 : 400)
            color: box.currentIndex === choice.index ? Theme.accentInk : Theme.ink
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 8
            color: choice.highlighted || choice.down ? Theme.surfaceMuted
                   : choice.hovered ? Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.05) : "transparent"
        }
    }

    popup: Popup {
        y: box.height + 4
        width: Math.max(box.width, 96)
        implicitHeight: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, box.maxListHeight)
        margins: 8
        padding: 4
        contentItem: ListView {
            // Above the window's root: it mirrors on its own.
            LayoutMirroring.enabled: TavroApp.rightToLeft
            LayoutMirroring.childrenInherit: true
            clip: true
            implicitHeight: contentHeight
            model: box.popup.visible ? box.delegateModel : null
            currentIndex: box.highlightedIndex
            highlightMoveDuration: 0
            boundsBehavior: Flickable.StopAtBounds
            ScrollIndicator.vertical: ScrollIndicator {}
        }
        background: Rectangle {
            radius: 12
            color: Theme.surface
            border.width: 1
            border.color: Theme.line
        }
    }
}
