import QtQuick
import Tavro

// STAND-IN for the attachment tray above the composer's field, until the
// attachment views land. It takes no room.
Item {
    objectName: "attachmentTray"

    property ChatController chat: null

    implicitHeight: 0
    visible: false
}
