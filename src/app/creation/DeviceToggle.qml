import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Creation

// The preview's width: desktop, tablet or phone.
Rectangle {
    // Not "toggle": inside the buttons below that name is their own toggle().
    id: deviceSwitch
    objectName: "taille-apercu"

    property int device: CreationPreviewController.Desktop
    signal picked(int device)

    implicitWidth: row.implicitWidth + 6
    implicitHeight: 34
    radius: 10
    color: Theme.surfaceMuted
    Accessible.role: Accessible.Grouping
    Accessible.name: L10n.l10n.workspaceDevice

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 2
        Choice { device: CreationPreviewController.Desktop; glyph: "monitor"; label: L10n.l10n.workspaceDeviceDesktop; objectName: "appareil-bureau" }
        Choice { device: CreationPreviewController.Tablet; glyph: "tablet"; label: L10n.l10n.workspaceDeviceTablet; objectName: "appareil-tablette" }
        Choice { device: CreationPreviewController.Phone; glyph: "phone"; label: L10n.l10n.workspaceDevicePhone; objectName: "appareil-telephone" }
    }

    component Choice: AbstractButton {
        id: choice
        property int device
        property string glyph
        property string label
        readonly property bool selected: deviceSwitch.device === device
        implicitWidth: 30
        implicitHeight: 28
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.selected: selected
        PlainToolTip {
            visible: choice.hovered
            text: choice.label
        }
        onClicked: deviceSwitch.picked(choice.device)
        background: Rectangle {
            radius: 8
            color: choice.selected ? Theme.surface : "transparent"
            border.width: choice.selected ? 1 : 0
            border.color: Theme.line
        }
        contentItem: Item {
            TavroIcon {
                anchors.centerIn: parent
                name: choice.glyph
                size: 15
                color: choice.selected ? Theme.ink : Theme.inkMuted
            }
        }
    }
}
