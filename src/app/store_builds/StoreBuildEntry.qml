import QtQuick
import Tavro.Chat
import Tavro.Core
import Tavro.Creation
import Tavro.StoreBuilds

// Where the user menu's entry and a creation's button lead: the one
// controller of the store-build screens, made for this session and
// disposed with this entry, and the pages above it, starting on the hub.
// The entry closes when the session leaves signedIn.
Item {
    id: entry
    objectName: "entree-build"
    property SessionController session: null
    signal closed()
    /// The creation the hub opens for ({} from the menu), taken once.
    readonly property var creation: StoreBuildRoute.takeCreation()

    StoreBuildScope {
        id: scope
        session: entry.session
        onSessionEnded: entry.closed()
    }
    Loader {
        anchors.fill: parent
        active: scope.controller !== null
        sourceComponent: StoreBuildPages {
            controller: scope.controller
            home: Component { StoreBuildScreen { creation: entry.creation; session: entry.session } }
            onClosed: entry.closed()
        }
    }
}
