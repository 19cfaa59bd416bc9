import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// Publishing's entry in the workspace header, in three sizes. The flow it
// starts lives behind the `publishRequested` seam of the workspace.
Button {
    id: button
    objectName: "publier"

    property int size: CreationViews.Regular
    signal publishRequested()

    readonly property bool iconOnly: size === CreationViews.Icon
    highlighted: true
    implicitHeight: 34
    leftPadding: iconOnly ? 8 : (size === CreationViews.Compact ? 10 : 14)
    rightPadding: leftPadding
    text: L10n.l10n.publishAction
    Accessible.name: iconOnly ? L10n.l10n.publishTooltip : text
    ToolTip.visible: hovered
    ToolTip.text: L10n.l10n.publishTooltip
    onClicked: button.publishRequested()

    contentItem: RowLayout {
        spacing: 6
        TavroIcon {
            visible: button.size !== CreationViews.Compact
            name: "globe"
            size: 16
            color: Theme.onAccent
        }
        Label {
            visible: !button.iconOnly
            text: button.text
            textFormat: Text.PlainText
            font: Theme.uiFont(button.size === CreationViews.Compact ? 12.5 : 13, 600)
            color: Theme.onAccent
        }
    }
}
