import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Organizations

// A round icon button with a plain-text tooltip.
AbstractButton {
    id: button
    property string glyph
    property string label
    property color tint: Theme.inkMuted

    implicitWidth: 34
    implicitHeight: 34
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    opacity: enabled ? 1 : 0.4
    Accessible.role: Accessible.Button
    Accessible.name: label
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: width / 2
        color: button.hovered ? Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.06) : "transparent"
    }
    contentItem: Item {
        TavroIcon { anchors.centerIn: parent; name: button.glyph; size: 18; color: button.tint }
    }
    PlainToolTip { visible: button.hovered && button.label !== ""; text: button.label }
    FocusRing {}
}
