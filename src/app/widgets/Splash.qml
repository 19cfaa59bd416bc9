import QtQuick
import Tavro.Core

// Shown while the session is restored: the mark on the background colour.
Rectangle {
    objectName: "splash"
    color: Theme.background

    TavroMark {
        objectName: "splashMark"
        anchors.centerIn: parent
        size: 192
    }
}
