import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Creation

// The tabs, and on a shown page the device switch (from 480 px) and reload.
Item {
    id: bar

    property CreationPreviewController workspace
    readonly property bool pageTools: workspace && workspace.shownTab === CreationPreviewController.Preview
                                      && workspace.pageShown && !workspace.writing
    implicitHeight: 34

    WorkspaceTabs {
        id: tabs
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        // Scaled down when space is short.
        scale: Math.min(1, bar.width / Math.max(1, implicitWidth))
        transformOrigin: Item.Left
        shownTab: bar.workspace ? bar.workspace.shownTab : CreationPreviewController.Code
        previewOffered: bar.workspace ? bar.workspace.hasPreviewTab : false
        onPicked: (tab) => bar.workspace.pickTab(tab)
    }

    RowLayout {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        visible: bar.pageTools

        DeviceToggle {
            visible: bar.width >= 480
            device: bar.workspace ? bar.workspace.device : CreationPreviewController.Desktop
            onPicked: (device) => bar.workspace.device = device
        }
        WorkspaceIconButton {
            objectName: "recharger-apercu"
            glyph: "reload"
            tip: L10n.l10n.previewReload
            onClicked: bar.workspace.reload()
        }
    }
}
