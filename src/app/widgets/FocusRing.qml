import QtQuick
import Tavro.Core

// The ring around a control reached with the keyboard (Tab), the same in
// every control and both themes. Put it inside the control it rings.
Rectangle {
    /// The control whose keyboard focus it shows.
    property Item control: parent
    /// Shown for keyboard focus only, not after a click.
    readonly property bool shown: control ? (control.visualFocus === undefined ? control.activeFocus
                                                                               : control.visualFocus)
                                          : false

    objectName: "focusRing"
    anchors.fill: control
    anchors.margins: -3
    z: 100
    radius: 12
    color: "transparent"
    border.width: 2
    border.color: Theme.accent
    visible: shown
    Accessible.ignored: true
}
