import QtQuick
import QtQuick.Controls
import Tavro

// The per-session scope: carries the session's chat state to the screens
// below and cross-fades between onboarding and chat over 320 ms.
Item {
    id: scope
    objectName: "sessionScope"

    /// The chat state of this session (made and disposed by the gate).
    property ChatController chat: null
    property bool needsOnboarding: false

    function pageFor(onboarding) { return onboarding ? onboardingPage : chatPage }

    onNeedsOnboardingChanged: {
        // Before the stack is complete its initial item already follows.
        if (stack.depth > 0)
            stack.replace(scope.pageFor(scope.needsOnboarding))
    }

    Component {
        id: onboardingPage
        OnboardingScreenStandIn {
            chat: scope.chat
        }
    }

    Component {
        id: chatPage
        ChatScreenStandIn {
            chat: scope.chat
        }
    }

    InvitationGateStandIn {
        anchors.fill: parent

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
