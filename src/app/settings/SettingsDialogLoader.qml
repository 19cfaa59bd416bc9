import QtQuick
import Tavro.Core
import Tavro.Settings

// Makes a dialog afresh each time it is opened and releases it once closed,
// so its fields start empty.
Loader {
    id: loader
    property SessionController session: null

    function openDialog() {
        active = true
        item.open()
    }
    function release() { active = false }

    // Takes no room in a layout; the dialog shows over the window.
    visible: false
    active: false
    onLoaded: item.session = loader.session
    Connections {
        target: loader.item
        function onClosed() { Qt.callLater(loader.release) }
    }
}
