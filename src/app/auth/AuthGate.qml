import QtQuick
import Tavro.Auth
import Tavro.Core

// Follows the session: the splash while its status is unknown, the
// signed-out flow, or the per-session scope keyed by the generation. A page
// change replaces the page at once, without a transition.
Item {
    id: gate
    objectName: "authGate"

    /// The session followed.
    property SessionController session: null
    /// The page of a signed-in session, loaded by address. The start-up sets
    /// it: that page composes the features above the gate.
    property url sessionScope

    AuthGateController {
        id: gateState
        session: gate.session
    }

    Component {
        id: splashPage
        Splash {}
    }

    // One delegate per scope key: a new key (page or generation) makes a new
    // page; each delegate keeps the page of its own key. The signed-out and
    // session pages are loaded by address, so their QML (and the whole chat
    // below them) is compiled when first shown, not before the splash.
    Repeater {
        model: [gateState.scopeKey]
        delegate: Loader {
            id: page
            required property string modelData
            readonly property bool signedIn: modelData.startsWith("signedIn")
            width: gate.width
            height: gate.height

            Component.onCompleted: {
                if (page.signedIn)
                    page.setSource(gate.sessionScope, {
                        session: gate.session,
                        chat: gateState.chat,
                        needsOnboarding: gateState.needsOnboarding
                    })
                else if (page.modelData === "signedOut")
                    page.setSource("SignedOutFlow.qml", { session: gate.session })
                else
                    page.sourceComponent = splashPage
            }
            // The values came in with the page; from now on they follow.
            onLoaded: {
                if (page.sourceComponent === splashPage)
                    return
                gateState.notePageLoaded(page.item)
                page.item.session = Qt.binding(() => gate.session)
                if (!page.signedIn)
                    return
                page.item.chat = Qt.binding(() => gateState.chat)
                page.item.needsOnboarding = Qt.binding(() => gateState.needsOnboarding)
            }
        }
    }
}
