import QtQuick
import Tavro

// Follows the session: the splash while its status is unknown, the
// signed-out flow, or the per-session scope keyed by the generation. A page
// change replaces the page at once, without a transition.
Item {
    id: gate
    objectName: "authGate"

    /// The session followed.
    property SessionController session: null

    AuthGateController {
        id: gateState
        session: gate.session
    }

    Component {
        id: splashPage
        Splash {}
    }

    Component {
        id: signedOutPage
        SignedOutFlow {
            session: gate.session
        }
    }

    Component {
        id: sessionPage
        SessionScope {
            session: gate.session
            chat: gateState.chat
            needsOnboarding: gateState.needsOnboarding
        }
    }

    // One delegate per scope key: a new key (page or generation) makes a new
    // page; each delegate keeps the page of its own key.
    Repeater {
        model: [gateState.scopeKey]
        delegate: Loader {
            required property string modelData
            width: gate.width
            height: gate.height
            sourceComponent: modelData.startsWith("signedIn") ? sessionPage
                           : modelData === "signedOut" ? signedOutPage : splashPage
        }
    }
}
