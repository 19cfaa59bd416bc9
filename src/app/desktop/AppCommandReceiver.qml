import QtQuick
import Tavro.Core
import Tavro.Desktop

// Above the chat and onboarding screens of one sign-in: carries out app
// commands and the conversations and prompts that arrived as links.
Item {
    id: receiver
    objectName: "recepteur-commandes"

    property alias chat: commands.chat
    property alias session: commands.session
    default property alias content: holder.data

    /// Screens above the first one close.
    signal firstScreenRequested()
    /// The settings window it opened asks for the sign-in screen (a guest).
    signal accountScreenRequested()

    function openAccountScreen() { receiver.accountScreenRequested() }

    AppCommandReceiverController {
        id: commands
        view: receiver
        onFirstScreenRequested: receiver.firstScreenRequested()
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
