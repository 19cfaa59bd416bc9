import QtQuick
import QtQuick.Controls
import Tavro.Auth
import Tavro.Core

// The sign-in screen: the start, code and password steps, each sliding in
// from the end side over 260 ms. In the signed-out flow it offers the guest
// start; as the account screen (`fromGuest`) it closes after a sign-in.
Rectangle {
    id: screen
    objectName: "connexion"
    color: Theme.background

    /// The session that signs in.
    property SessionController session: null
    /// Opened over a running session (the account screen).
    property bool fromGuest: false
    /// A guest session may be started here.
    property bool guestOffered: false

    /// Back at the start step.
    signal back()
    /// A sign-in succeeded.
    signal signedIn()

    function pageFor(step) {
        return step === AuthScreenController.Code ? codeStep
             : step === AuthScreenController.Password ? passwordStep : startStep
    }

    AuthScreenController {
        id: auth
        session: screen.session
        turnstile: prompt
        fromGuest: screen.fromGuest
        guestOffered: screen.guestOffered
        onBackRequested: screen.back()
        onSignedIn: screen.signedIn()
        onStepChanged: steps.replace(screen.pageFor(auth.step))
    }

    TurnstilePrompt {
        id: prompt
    }

    TurnstileBrowserDialog {
        prompt: prompt
    }

    LanguageSheet {
        id: languageSheet
        session: screen.session
    }

    Component {
        id: startStep
        AuthScaffold {
            objectName: "etape-depart"
            onBack: auth.back()
            onLanguage: languageSheet.open()
            AuthStartStep {
                controller: auth
            }
        }
    }

    Component {
        id: codeStep
        AuthScaffold {
            objectName: "etape-code"
            onBack: auth.back()
            onLanguage: languageSheet.open()
            AuthCodeStep {
                controller: auth
            }
        }
    }

    Component {
        id: passwordStep
        LoginScreen {
            objectName: "etape-mot-de-passe"
            session: screen.session
            turnstile: prompt
            fromGuest: screen.fromGuest
            email: auth.email.trim()
            onBack: auth.showStart()
            onSignedIn: auth.passwordSignedIn()
        }
    }

    StackView {
        id: steps
        anchors.fill: parent
        initialItem: startStep

        // The new step slides in from 4 % of its width on the end side.
        replaceEnter: Transition {
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 260; easing.type: Easing.OutCubic }
                NumberAnimation {
                    property: "x"
                    from: (TavroApp.rightToLeft ? -0.04 : 0.04) * steps.width
                    to: 0
                    duration: 260
                    easing.type: Easing.OutCubic
                }
            }
        }
        replaceExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 260; easing.type: Easing.InCubic }
        }
    }
}
