import QtQuick
import Tavro.Core

// Shown while a reply is awaited and nothing has arrived: the mark, three
// bouncing dots and "Tavro is thinking". The dots stand still when the
// platform asks for no animations.
Row {
    id: dots
    objectName: "thinkingDots"

    readonly property alias motion: motion

    spacing: 0
    Accessible.role: Accessible.StaticText
    Accessible.name: L10n.l10n.thinking

    ThinkingDotsMotion {
        id: motion
        running: !MotionPreference.reduced && dots.visible
    }

    TavroMark {
        size: 20
        anchors.verticalCenter: parent.verticalCenter
    }

    Item { width: 11; height: 1 }

    Row {
        spacing: 5
        anchors.verticalCenter: parent.verticalCenter
        Accessible.ignored: true
        Repeater {
            model: 3
            delegate: Rectangle {
                required property int index
                width: 6
                height: 6
                radius: 3
                color: Theme.accent
                opacity: motion.opacities[index]
                transform: Translate { y: -motion.lifts[index] }
            }
        }
    }

    Item { width: 10; height: 1 }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: L10n.l10n.thinking
        textFormat: Text.PlainText
        font: Theme.uiFont(14)
        color: Theme.inkMuted
        Accessible.ignored: true
    }
}
