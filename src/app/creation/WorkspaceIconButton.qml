import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Creation

// A small icon button of the creation views; its tooltip is its accessible name.
ToolButton {
    id: button

    property string glyph
    property string tip
    property real iconSize: 18
    property bool busy: false

    implicitWidth: 34
    implicitHeight: 34
    enabled: !busy
    Accessible.name: tip
    Accessible.role: Accessible.Button
    PlainToolTip {
        visible: button.hovered && button.tip !== ""
        text: button.tip
        delay: 500
    }

    TavroIcon {
        anchors.centerIn: parent
        visible: !button.busy
        name: button.glyph
        size: button.iconSize
        color: Theme.ink
    }
    BusyIndicator {
        anchors.centerIn: parent
        visible: button.busy
        running: visible
        width: 18
        height: 18
    }

    FocusRing { }
}
