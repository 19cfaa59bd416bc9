import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavro.Core

// A centred dialog in the program's font and colours: title, content and a
// row of buttons at the end (DialogButtons).
Dialog {
    id: dialog
    Overlay.modal: Scrim {}

    /// The button that Return presses: it takes the keyboard as the dialog
    /// opens, unless the dialog gave it to one of its fields. The one that
    /// goes ahead, or Cancel where going ahead destroys or cannot be undone.
    property Item defaultButton: null

    onOpened: {
        const focused = dialog.contentItem ? dialog.contentItem.Window.activeFocusItem : null
        if (dialog.defaultButton && dialog.defaultButton.visible && dialog.defaultButton.enabled
                && !KeyboardFocus.isField(focused))
            dialog.defaultButton.forceActiveFocus(Qt.TabFocusReason)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width - 32 : 420)
    modal: true
    focus: true
    padding: 24
    topPadding: 8
    font: Theme.uiFont(14)
    Material.accent: Theme.accent
    Material.foreground: Theme.ink
    Material.background: Theme.surface

    background: Rectangle {
        color: Theme.surface
        radius: 20
    }

    // The title wraps at the dialog's width, which follows the window, not at
    // the width the popup hands the header as it lays out: that changed the
    // height in mid-layout (a binding loop left the height of an earlier width).
    header: Item {
        visible: dialog.title !== ""
        implicitHeight: titleText.implicitHeight
        Text {
            id: titleText
            // Popups sit above the window's root: they mirror on their own.
            LayoutMirroring.enabled: TavroApp.rightToLeft
            width: dialog.width
            text: dialog.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            leftPadding: 24
            rightPadding: 24
            topPadding: 22
            bottomPadding: 8
            font: Theme.uiFont(18, Font.DemiBold)
            color: Theme.ink
        }
    }
}
