import QtQuick
import Tavro.Chat
import Tavro.Core
import Tavro.Organizations

// Wraps a flow and opens the invitation sheet over it when a pending
// invitation and the session allow it. `signIn` is emitted when the sheet
// asks to sign in and `hasSignIn` is set (the signed-out flow).
Item {
    id: gate

    default property alias content: holder.data
    property SessionController session: null
    property ChatController chat: null
    property bool hasSignIn: false
    /// The sheet shown, or null.
    property InvitationSheet sheet: null

    signal signIn()
    signal accountScreenRequested()

    InvitationGateController {
        id: gateController
        // A gate taken out of the window (its flow is going away) opens nothing.
        session: gate.Window.window ? gate.session : null
        conversations: gate.chat ? gate.chat.conversations : null
        hasSignIn: gate.hasSignIn
        onSheetRequested: sheetController => {
            gate.sheet = sheetComponent.createObject(gate, { controller: sheetController })
            gate.sheet.open()
            sheetController.load()
        }
        onSignInRequested: gate.signIn()
        onAccountScreenRequested: gate.accountScreenRequested()
        onOrganizationRequested: SettingsRoute.open(gate, "organization")
    }

    Component {
        id: sheetComponent
        InvitationSheet {
            onFinished: value => {
                gate.sheet = null
                // Not `controller`: inside the sheet that names the sheet's own.
                gateController.finishWith(value)
                destroy()
            }
        }
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
