import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Creation

// The compact file chooser: the shown file's icon and path; a press lists
// every file of the project in tree order.
AbstractButton {
    id: button
    objectName: "choisir-fichier"

    property CreationPreviewController workspace
    signal picked(string path)

    Accessible.role: Accessible.ButtonMenu
    Accessible.name: L10n.l10n.workspaceChooseFile
    PlainToolTip {
        // Not over the menu it opened.
        visible: button.hovered && !menu.visible
        text: L10n.l10n.workspaceChooseFile
    }
    implicitHeight: 32
    onClicked: menu.open()

    contentItem: RowLayout {
        spacing: 8
        LayoutMirroring.enabled: false
        TavroIcon {
            name: button.workspace ? button.workspace.shownGlyph : "file"
            size: 16
            color: Theme.accent
        }
        Label {
            Layout.fillWidth: true
            text: button.workspace ? button.workspace.shownPath : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font: Theme.monoFont(12.5)
            color: Theme.ink
        }
        TavroIcon { name: "chevronDown"; size: 14; color: Theme.inkMuted }
    }

    Menu {
        id: menu
        y: button.height
        Repeater {
            model: button.workspace ? button.workspace.sortedPaths : []
            MenuItem {
                id: item
                required property string modelData
                objectName: "menu-fichier-" + modelData
                readonly property bool current: button.workspace && button.workspace.shownPath === modelData
                height: 48
                Accessible.name: modelData
                onTriggered: button.picked(modelData)
                contentItem: RowLayout {
                    spacing: 10
                    LayoutMirroring.enabled: false
                    TavroIcon {
                        name: CreationViews.glyphFor(item.modelData)
                        size: 16
                        color: item.current ? Theme.accent : Theme.inkMuted
                    }
                    Label {
                        Layout.fillWidth: true
                        text: item.modelData
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.monoFont(12.5)
                        color: item.current ? Theme.accent : Theme.ink
                    }
                }
            }
        }
    }
    FocusRing { }
}
