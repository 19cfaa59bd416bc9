import QtQuick
import QtQuick.Controls
import Tavro

// The root of the interface: the app shell (title; theme and direction come
// with ThemedWindow) around the platform scope, the update gate, the desktop
// shortcuts and the sign-in gate. The app-wide objects are
// singletons made at start-up.
ThemedWindow {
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

    // The platform description, the update gate and the desktop shortcuts
    // around the sign-in gate.
    AppPlatformScope {
        anchors.fill: parent

        UpdateGate {
            anchors.fill: parent

            DesktopShell {
                anchors.fill: parent
                session: window.session

                AuthGate {
                    id: gate
                    anchors.fill: parent
                    visible: !window.showGallery
                    session: window.session
                    sessionScope: Qt.resolvedUrl("SessionScope.qml")
                }
            }
        }
    }

    // The system folder picker behind "open a folder" and the file picker
    // behind the attach menu. They bring the dialogs module with them, so
    // they are made on their first request.
    Loader {
        id: folderDialogLoader
        objectName: "folderDialogLoader"
        active: false
        source: "qrc:/qt/qml/Tavro/Core/workspace/WorkspaceFolderDialog.qml"

        Connections {
            target: WorkspacePicker
            function onDialogWanted() { folderDialogLoader.active = true }
        }
    }
    Loader {
        id: fileDialogLoader
        objectName: "fileDialogLoader"
        active: false
        source: "qrc:/qt/qml/Tavro/Attachments/AttachmentFileDialog.qml"

        Connections {
            target: AttachmentFiles
            function onDialogWanted() { fileDialogLoader.active = true }
        }
    }

    // Short confirmations ("Link copied: …") over every page.
    SnackBar {
        z: 10
    }

    Loader {
        anchors.fill: parent
        active: window.showGallery
        source: "qrc:/qt/qml/Tavro/Core/theme/ThemeGallery.qml"
    }
}
