import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavro

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    title: "Tavro"
    width: 1200
    height: 800
    visible: true

    /// Debug builds only: shows the theme gallery.
    property bool showGallery: false

    color: Theme.background
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.accent
    Material.primary: Theme.accent
    Material.background: Theme.surface
    Material.foreground: Theme.ink

    // Arabic runs right to left; layouts below follow the application's direction.
    LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    Rectangle {
        id: splash
        objectName: "splash"
        anchors.fill: parent
        visible: !window.showGallery
        color: Theme.background

        TavroMark {
            anchors.centerIn: parent
            size: 192
        }
    }

    // The system folder picker behind "open a folder".
    WorkspaceFolderDialog {}

    Loader {
        anchors.fill: parent
        active: window.showGallery
        source: "../theme/ThemeGallery.qml"
    }
}
