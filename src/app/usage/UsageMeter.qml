import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.Usage

// One usage meter of the usage page: label and share used, the bar, when it
// resets and the messages count. One node for screen readers.
ColumnLayout {
    id: meter

    property usageMeterView view
    /// The compact form of the sidebar: thinner, smaller, not animated.
    property bool compact: false

    spacing: compact ? 4 : 6
    Accessible.role: Accessible.ProgressBar
    Accessible.name: view.accessible

    function toneColor(tone) {
        return tone === 2 ? Theme.danger : tone === 1 ? Theme.warm : Theme.accent
    }

    RowLayout {
        Layout.fillWidth: true
        Text {
            Layout.fillWidth: true
            text: meter.view.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(meter.compact ? 12 : 14, 600)
            color: meter.compact ? Theme.inkMuted : Theme.ink
            Accessible.ignored: true
        }
        Text {
            objectName: "utilise"
            text: meter.view.used
            textFormat: Text.PlainText
            font.family: Theme.uiFont(12).family
            font.pixelSize: meter.compact ? 12 : 13
            color: meter.view.usedDanger ? Theme.danger : Theme.inkMuted
            Accessible.ignored: true
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: meter.compact ? 5 : 8
        radius: height / 2
        color: Theme.line
        Rectangle {
            objectName: "remplissage"
            readonly property color fill: meter.toneColor(meter.view.tone)
            anchors.left: parent.left
            height: parent.height
            radius: parent.radius
            width: parent.width * meter.view.share
            color: fill
            Behavior on width {
                enabled: !meter.compact
                NumberAnimation { duration: 450; easing.type: Easing.OutCubic }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Text {
            Layout.fillWidth: true
            text: meter.view.reset
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(meter.compact ? 11 : 12.5)
            color: Theme.inkMuted
            Accessible.ignored: true
        }
        Text {
            visible: text !== "" && !meter.compact
            text: meter.view.messages
            textFormat: Text.PlainText
            font: Theme.uiFont(12.5)
            color: Theme.inkMuted
            Accessible.ignored: true
        }
    }
}
