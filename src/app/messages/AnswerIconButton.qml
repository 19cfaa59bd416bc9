import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Messages

// An icon of the answer actions: a 15-pixel glyph, strong accent when
// active, muted otherwise; the label is its tooltip and accessible name.
AbstractButton {
    id: button

    property string glyph
    property string label
    property bool active: false

    padding: 6
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: active
    // Made on the first hover: every reply of a long conversation has these.
    property PlainToolTip toolTip: null
    onHoveredChanged: if (hovered && !toolTip) toolTip = tip.createObject(button)
    Component {
        id: tip
        PlainToolTip {
            visible: button.hovered
            text: button.label
        }
    }

    background: Rectangle {
        radius: 8
        color: button.hovered ? Theme.surfaceMuted : "transparent"
    }
    contentItem: TavroIcon {
        name: button.glyph
        size: 15
        color: button.active ? Theme.accentInk : Theme.inkMuted
        rightToLeft: button.mirrored
    }

    FocusRing { }
}
