import QtQuick
import Tavro.Core
import Tavro.StoreBuilds

// The stack of an app's creation as a small rounded label.
Rectangle {
    id: badge
    property string stack
    // Read again when the interface language changes.
    property string label: L10n.l10n ? BuildViews.stackName(badge.stack) : ""

    objectName: "stack-" + stack
    implicitWidth: text.implicitWidth + 14
    implicitHeight: 22
    radius: 6
    color: Theme.surfaceMuted
    border.color: Theme.line
    Text {
        id: text
        anchors.centerIn: parent
        text: badge.label
        textFormat: Text.PlainText
        font: Theme.uiFont(11, 700)
        color: Theme.inkMuted
    }
}
