import QtQuick
import Tavro

// Where the user menu's store-build entry leads: the one controller of
// the store-build screens, made for this session and disposed with this
// entry, and the pages above it, starting (until the hub lands) on the
// store accounts.
Item {
    id: entry
    objectName: "entree-build"
    property SessionController session: null
    property ChatController chat: null
    signal closed()

    StoreBuildScope {
        id: scope
        session: entry.session
    }
    Loader {
        anchors.fill: parent
        active: scope.controller !== null
        sourceComponent: StoreBuildPages {
            controller: scope.controller
            chat: entry.chat
            home: Component { StoreAccountsScreen {} }
            onClosed: entry.closed()
        }
    }
}
