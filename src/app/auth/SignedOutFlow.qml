import QtQuick
import QtQuick.Controls
import Tavro.Auth
import Tavro.Core
import Tavro.Organizations
import Tavro.Welcome

// The signed-out flow: the welcome step, then the sign-in step, cross-faded
// over 220 ms. Every sign-out makes a new flow, which starts at welcome.
Item {
    id: flow
    objectName: "signedOutFlow"

    property SessionController session: null
    /// "welcome" or "auth".
    property string step: "welcome"

    function showAuth() { flow.step = "auth" }
    function showWelcome() { flow.step = "welcome" }

    onStepChanged: stack.replace(flow.step === "auth" ? authStep : welcomeStep)

    Component {
        id: welcomeStep
        WelcomeScreen {
            session: flow.session
            onCreateAccount: flow.showAuth()
            onSignIn: flow.showAuth()
        }
    }

    Component {
        id: authStep
        AuthScreen {
            session: flow.session
            guestOffered: true
            onBack: flow.showWelcome()
        }
    }

    InvitationGate {
        anchors.fill: parent
        session: flow.session
        hasSignIn: true
        onSignIn: flow.showAuth()

        StackView {
            id: stack
            anchors.fill: parent
            initialItem: welcomeStep

            replaceEnter: Transition {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 220; easing.type: Easing.Linear }
            }
            replaceExit: Transition {
                NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 220; easing.type: Easing.Linear }
            }
        }
    }
}
