import QtQuick
import Tavro

// STAND-IN for the chat screen until it lands: its identity key and the
// chat state it reads.
Rectangle {
    objectName: "chat"
    color: Theme.background

    property ChatController chat: null
}
