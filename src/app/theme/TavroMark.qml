import QtQuick
import Tavro.Core

// The logo mark in the theme's colours.
TavroMarkPainter {
    id: mark
    property real size: 48
    implicitWidth: size
    implicitHeight: size
    tileColor: Theme.accent
    archColor: Theme.onAccent
    dotColor: Theme.warm
    Accessible.ignored: true
}
