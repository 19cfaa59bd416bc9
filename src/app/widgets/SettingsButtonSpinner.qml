import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavro.Core

// The small spinner that takes a busy button's label.
BusyIndicator {
    property color tint: Theme.onAccent
    implicitWidth: 20
    implicitHeight: 20
    running: visible
    Material.accent: tint
    Accessible.ignored: true
}
