import QtQuick
import Tavro.Core
import Tavro.Publishing

// The badge of a site that is online: a white globe on the success colour
// inside two pale rings; it springs in once when celebrating.
Item {
    id: seal

    property bool celebrating: false
    /// A new value plays the entrance again.
    property int generation: 0

    implicitWidth: 96
    implicitHeight: 96
    Accessible.ignored: true

    function play() {
        if (celebrating && !MotionPreference.reduced) entrance.restart()
        else { entrance.stop(); badge.scale = 1; badge.opacity = 1 }
    }
    Component.onCompleted: play()
    onGenerationChanged: play()
    onCelebratingChanged: play()

    Item {
        id: badge
        anchors.fill: parent
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(Theme.success.r, Theme.success.g, Theme.success.b, 0.1)
        }
        Rectangle {
            anchors.centerIn: parent
            width: 76; height: 76; radius: 38
            color: Qt.rgba(Theme.success.r, Theme.success.g, Theme.success.b, 0.18)
        }
        Rectangle {
            anchors.centerIn: parent
            width: 56; height: 56; radius: 28
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.lighter(Theme.success, 1.25) }
                GradientStop { position: 1; color: Theme.success }
            }
            TavroIcon { anchors.centerIn: parent; name: "globe"; size: 28; color: "white" }
        }
        Repeater {
            model: [[8, 20], [84, 30], [70, 86]]
            Rectangle {
                required property var modelData
                x: modelData[0]; y: modelData[1]
                width: 6; height: 6; radius: 3
                color: Theme.success
                opacity: 0.6
            }
        }
    }

    ParallelAnimation {
        id: entrance
        NumberAnimation { target: badge; property: "scale"; from: 0.6; to: 1; duration: 560; easing.type: Easing.OutBack }
        NumberAnimation { target: badge; property: "opacity"; from: 0; to: 1; duration: 560; easing.type: Easing.OutCubic }
    }
}
