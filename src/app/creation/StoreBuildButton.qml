import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Creation

// The store-build entry beside a finished creation's publish button: an
// outlined icon, or the icon with "Mobile app" in an app bar at full size.
// It takes no space when the creation cannot become an app.
OutlinedButton {
    id: button
    objectName: "compiler-stores"
    /// The creation preview's state (its message id, stack, title, conversation).
    property var workspace: null
    /// The publish controls' size (CreationViews.PublishButtonSize).
    property int size: CreationViews.Regular
    /// Stands in an app bar (the full-screen page's bar).
    property bool inAppBar: false

    readonly property bool labelled: StoreBuildRoute.labelled(size, inAppBar)
    visible: workspace !== null && StoreBuildRoute.shown(size, inAppBar)
             && StoreBuildRoute.buildable(workspace.writing, workspace.messageId, workspace.stack)
    implicitHeight: 36
    leftPadding: labelled ? 14 : 8
    rightPadding: labelled ? 14 : 8
    text: labelled ? L10n.l10n.storeBuildEntryShort : ""
    Accessible.name: L10n.l10n.storeBuildEntry
    Accessible.role: Accessible.Button
    PlainToolTip { visible: parent.hovered; text: L10n.l10n.storeBuildEntry }
    onClicked: StoreBuildRoute.openForCreation(workspace.messageId, workspace.title, workspace.stack,
                                               workspace.conversationId)
    contentItem: Row {
        spacing: 6
        TavroIcon { name: "phone"; size: 18; color: Theme.ink; anchors.verticalCenter: parent.verticalCenter }
        Text {
            visible: button.labelled
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            font: Theme.uiFont(14, 600)
            color: Theme.ink
        }
    }
}
