import QtQuick
import Tavro.Core
import Tavro.Sidebar

// A heading of the sidebar's list ("Starred", "Recent", "Results").
Text {
    property int gap: 0

    topPadding: gap
    bottomPadding: 6
    leftPadding: 10
    rightPadding: 10
    width: parent ? parent.width : implicitWidth
    horizontalAlignment: Text.AlignLeft
    font: Theme.uiFont(12, 500)
    color: Theme.inkMuted
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
