import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Creation

// Preview (when offered), Code and Files. Each tab carries its own value of
// CreationPreviewController.Tab, so the order here never decides which area
// a tab shows. While the preview is offered, unselected Code and Files tabs
// show their icon only.
Rectangle {
    id: tabs
    objectName: "onglets"

    property int shownTab: CreationPreviewController.Code
    property bool previewOffered: true
    signal picked(int tab)

    implicitWidth: row.implicitWidth + 6
    implicitHeight: 34
    radius: 10
    color: Theme.surfaceMuted

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 2

        Tab {
            visible: tabs.previewOffered
            objectName: "onglet-apercu"
            tab: CreationPreviewController.Preview
            glyph: "eye"
            label: L10n.l10n.previewTab
            compact: false
        }
        Tab {
            objectName: "onglet-code"
            tab: CreationPreviewController.Code
            glyph: "code"
            label: L10n.l10n.codeTab
        }
        Tab {
            objectName: "onglet-fichiers"
            tab: CreationPreviewController.Files
            glyph: "folder"
            label: L10n.l10n.workspaceFilesTab
        }
    }

    component Tab: AbstractButton {
        id: tab
        property int tab
        property string glyph
        property string label
        readonly property bool selected: tabs.shownTab === tab.tab
        property bool compact: tabs.previewOffered && !selected

        implicitHeight: 28
        implicitWidth: content.implicitWidth + 20
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.selected: selected
        Accessible.selectable: true
        PlainToolTip {
            visible: tab.compact && tab.hovered
            text: tab.label
        }
        onClicked: tabs.picked(tab.tab)

        background: Rectangle {
            radius: 8
            color: tab.selected ? Theme.surface : "transparent"
            border.width: tab.selected ? 1 : 0
            border.color: Theme.line
            Behavior on color { ColorAnimation { duration: 150 } }
        }
        contentItem: Item {
            implicitWidth: content.implicitWidth
            implicitHeight: content.implicitHeight
            RowLayout {
                id: content
                anchors.centerIn: parent
                spacing: 6
                TavroIcon {
                    name: tab.glyph
                    size: 15
                    color: tab.selected ? Theme.ink : Theme.inkMuted
                }
                Label {
                    visible: !tab.compact
                    text: tab.label
                    textFormat: Text.PlainText
                    font: Theme.uiFont(13, 500)
                    color: tab.selected ? Theme.ink : Theme.inkMuted
                }
            }
        }
    }
}
