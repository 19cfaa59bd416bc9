import QtQuick
import Tavro.Core
import Tavro.Desktop

// The desktop shortcuts around everything the program shows: Ctrl+N and
// Ctrl+, announce app commands while the chat is ready.
Item {
    id: shell

    property alias session: shortcuts.session
    default property alias content: holder.data

    DesktopShortcuts {
        id: shortcuts
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
