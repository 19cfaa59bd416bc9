import QtQuick
import QtQuick.Controls
import Tavro

// The per-session scope: carries the session's chat state to the screens
// below and cross-fades between onboarding and chat over 320 ms. The
// account screen (sign-in over a guest session) opens above it.
Item {
    id: scope
    objectName: "sessionScope"

    /// The chat state of this session (made and disposed by the gate).
    property ChatController chat: null
    property bool needsOnboarding: false
    /// The session, for the account screen.
    property SessionController session: null

    /// Opens the sign-in screen over the app; it closes itself after a
    /// sign-in or on back.
    function openAccountScreen() { accountScreen.active = true }

    function pageFor(onboarding) { return onboarding ? onboardingPage : chatPage }

    // The settings window opened through SettingsRoute is this session's.
    Binding { target: SettingsLauncher; property: "chat"; value: scope.chat }
    Binding { target: SettingsLauncher; property: "session"; value: scope.session }

    onNeedsOnboardingChanged: {
        // Before the stack is complete its initial item already follows.
        if (stack.depth > 0)
            stack.replace(scope.pageFor(scope.needsOnboarding))
    }

    Component {
        id: onboardingPage
        OnboardingScreen {
            chat: scope.chat
            session: scope.session
        }
    }

    Component {
        id: chatPage
        ChatScreen {
            chat: scope.chat
            session: scope.session
            onAccountRequested: scope.openAccountScreen()
        }
    }

    AppCommandReceiver {
        anchors.fill: parent
        chat: scope.chat
        session: scope.session
        onFirstScreenRequested: {
            accountScreen.active = false
            if (stack.currentItem && stack.currentItem.closePages)
                stack.currentItem.closePages()
        }
        onAccountScreenRequested: scope.openAccountScreen()

        InvitationGate {
            anchors.fill: parent
            session: scope.session
            chat: scope.chat
            onAccountScreenRequested: scope.openAccountScreen()

            StackView {
                id: stack
                anchors.fill: parent
                initialItem: scope.pageFor(scope.needsOnboarding)

                replaceEnter: Transition {
                    NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 320; easing.type: Easing.OutCubic }
                }
                replaceExit: Transition {
                    NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 320 }
                }
            }
        }
    }

    Loader {
        id: accountScreen
        anchors.fill: parent
        active: false
        sourceComponent: AuthScreen {
            objectName: "compte"
            session: scope.session
            fromGuest: true
            onBack: accountScreen.active = false
            onSignedIn: Qt.callLater(() => accountScreen.active = false)
        }
    }
}
