import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavro

// The root of the interface: the app shell (title, theme, direction) around
// the sign-in gate. The app-wide objects are singletons made at start-up.
ApplicationWindow {
    id: window
    objectName: "mainWindow"
    title: L10n.l10n.appTitle
    width: 1200
    height: 800
    visible: true
    locale: Qt.locale(TavroApp.language)

    /// The session the gate follows (start-up sets it).
    property SessionController session: null
    /// Debug builds only: shows the theme gallery.
    property bool showGallery: false

    color: Theme.background
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.accent
    Material.primary: Theme.accent
    Material.background: Theme.surface
    Material.foreground: Theme.ink

    // Arabic runs right to left: the whole tree is mirrored from here.
    LayoutMirroring.enabled: TavroApp.rightToLeft
    LayoutMirroring.childrenInherit: true

    AuthGate {
        id: gate
        anchors.fill: parent
        visible: !window.showGallery
        session: window.session
    }

    // The system folder picker behind "open a folder".
    WorkspaceFolderDialog {}

    // The system file picker behind the attach menu.
    AttachmentFileDialog {}

    // Short confirmations ("Link copied: …") over every page.
    SnackBar {
        z: 10
    }

    Loader {
        anchors.fill: parent
        active: window.showGallery
        source: "../theme/ThemeGallery.qml"
    }
}
