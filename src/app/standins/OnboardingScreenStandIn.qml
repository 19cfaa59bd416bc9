import QtQuick
import Tavro

// STAND-IN for onboarding until it lands: its identity key and the chat
// state it is handed.
Rectangle {
    objectName: "accueil-compte"
    color: Theme.background

    property ChatController chat: null
}
