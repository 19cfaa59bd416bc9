import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Creation

// A finished file: line numbers beside selectable, highlighted code. The
// code scrolls sideways on its own; both scroll up and down together.
// Always left to right.
Flickable {
    id: root

    property string code
    property string path

    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    clip: true
    contentWidth: width
    contentHeight: Math.max(gutter.implicitHeight, edit.implicitHeight) + 28
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    Label {
        id: gutter
        objectName: "gouttiere"
        x: 12
        y: 14
        text: CreationViews.gutterNumbers(root.code)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignRight
        font: Theme.monoFont(12.5)
        color: Qt.rgba(Theme.inkMuted.r, Theme.inkMuted.g, Theme.inkMuted.b, 0.7)
        Accessible.ignored: true
    }

    Flickable {
        id: sideways
        x: gutter.x + gutter.width + 12
        y: 14
        width: root.width - x
        height: edit.implicitHeight
        contentWidth: edit.implicitWidth + 16
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }

        TextEdit {
            id: edit
            objectName: "code"
            text: root.code
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.NoWrap
            font: Theme.monoFont(12.5)
            color: Theme.ink
            selectionColor: Theme.accentSoft
            selectedTextColor: Theme.ink
            Accessible.role: Accessible.EditableText
            Accessible.name: root.path
        }
    }

    CodeHighlighter {
        document: edit.textDocument
        language: languageFor(root.path)
        dark: Theme.dark
    }
}
