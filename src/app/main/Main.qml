import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    title: "Tavro"
    width: 1200
    height: 800
    visible: true

    // Arabic runs right to left; layouts below follow the application's direction.
    LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    Rectangle {
        id: splash
        objectName: "splash"
        anchors.fill: parent
        color: window.Material.background

        Label {
            anchors.centerIn: parent
            text: "Tavro"
            font.pixelSize: 48
            Accessible.name: text
            Accessible.role: Accessible.StaticText
        }
    }
}
