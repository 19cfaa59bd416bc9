import QtQuick
import Tavro.Core

// Asks with SettingsConfirmDialog, made when asked and released once closed,
// and signals `confirmed` on a true answer only.
Item {
    id: host

    property string title
    property string body
    property string confirmLabel
    property bool danger: true
    signal confirmed()

    // Takes no room in a layout; the dialog shows over the window.
    visible: false

    function ask() {
        loader.active = true
        loader.item.open()
    }
    function release() { loader.active = false }

    Loader {
        id: loader
        active: false
        sourceComponent: SettingsConfirmDialog {
            title: host.title
            body: host.body
            confirmLabel: host.confirmLabel
            danger: host.danger
            onAnswered: (confirmed) => { if (confirmed) host.confirmed() }
            onClosed: Qt.callLater(host.release)
        }
    }
}
