import QtQuick
import Tavro.Core
import Tavro.StoreBuilds

// A glyph on a rounded square tinted with its tone.
Rectangle {
    id: badge
    property string icon
    property real size: 40
    property string tone: "accent"
    readonly property color toneColor: tone === "ok" ? Theme.success
                                       : tone === "accent" ? Theme.accentInk
                                       : tone === "danger" ? Theme.danger
                                       : tone === "warning" ? Theme.warm : Theme.inkMuted

    implicitWidth: size
    implicitHeight: size
    radius: size * 0.28
    color: tone === "accent" ? Theme.accentSoft : Qt.rgba(toneColor.r, toneColor.g, toneColor.b, 0.12)
    Accessible.ignored: true
    TavroIcon {
        anchors.centerIn: parent
        name: badge.icon
        size: badge.size * 0.5
        color: badge.toneColor
    }
}
