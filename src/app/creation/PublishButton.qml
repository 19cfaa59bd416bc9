import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavro.Core
import Tavro.Creation
import Tavro.Publishing

// Publishing's entry in the workspace header, in three sizes: "Publish",
// "Update" for an outdated site, a spinner while republishing, or the live
// chip once online. The flow it starts lives behind `publishRequested`.
Item {
    id: root

    property CreationPreviewController workspace
    property int size: CreationViews.Regular
    signal publishRequested()

    readonly property bool iconOnly: size === CreationViews.Icon
    readonly property bool live: buttonState.status === PublishButtonController.Live && !buttonState.publishing

    implicitWidth: !buttonState.shown ? 0 : live ? chip.implicitWidth : button.implicitWidth
    implicitHeight: 36

    PublishButtonController {
        id: buttonState
        publications: root.workspace && root.workspace.chat ? root.workspace.chat.publications : null
        guest: root.workspace && root.workspace.chat ? root.workspace.chat.guest : false
        conversationId: root.workspace && root.workspace.chat ? root.workspace.chat.currentId : ""
        messageId: root.workspace ? root.workspace.messageId : ""
        version: root.workspace ? root.workspace.version : 0
        writing: root.workspace ? root.workspace.writing : false
    }

    LiveChip {
        id: chip
        visible: buttonState.shown && root.live
        anchors.verticalCenter: parent.verticalCenter
        dotOnly: root.iconOnly
        address: buttonState.address
        showAddress: root.size === CreationViews.Regular
        tip: buttonState.tooltip
        onClicked: root.publishRequested()
    }

    Button {
        id: button
        objectName: "publier"
        /// The size it is drawn at (read by tests by element key).
        readonly property int size: root.size
        visible: buttonState.shown && !root.live
        anchors.verticalCenter: parent.verticalCenter
        highlighted: true
        implicitHeight: 36
        implicitWidth: root.iconOnly ? 38 : implicitContentWidth + leftPadding + rightPadding
        topInset: 0
        bottomInset: 0
        leftPadding: root.iconOnly ? 0 : (root.size === CreationViews.Compact ? 11 : 14)
        rightPadding: leftPadding
        text: root.size === CreationViews.Regular ? buttonState.label : buttonState.shortLabel
        Accessible.name: text
        PlainToolTip {
            visible: button.hovered
            text: buttonState.publishing && !root.iconOnly ? buttonState.tooltip
                  : buttonState.publishing ? L10n.l10n.publishing : buttonState.tooltip
        }
        // A press while publishing is ignored; the button stays enabled.
        onClicked: if (!buttonState.publishing) root.publishRequested()

        background: Rectangle { radius: 10; color: Theme.accent; opacity: button.pressed ? 0.85 : 1 }
        contentItem: RowLayout {
            spacing: 6
            BusyIndicator {
                visible: buttonState.publishing
                running: visible
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                Material.accent: Theme.onAccent
            }
            TavroIcon {
                visible: !buttonState.publishing
                Layout.alignment: root.iconOnly ? Qt.AlignHCenter : Qt.AlignVCenter
                Layout.fillWidth: root.iconOnly
                name: buttonState.status === PublishButtonController.Outdated ? "reload" : "rocket"
                size: 16
                color: Theme.onAccent
            }
            Label {
                visible: !root.iconOnly
                text: button.text
                textFormat: Text.PlainText
                font: Theme.uiFont(13, 700)
                color: Theme.onAccent
            }
        }
        FocusRing { }
    }
}
