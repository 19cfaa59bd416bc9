import QtQuick
import QtQuick.Layouts

// STAND-IN for the signed-in devices card of the account page; it will
// reload its list when the other sessions were ended (`reload`).
Item {
    objectName: "carte-appareils"
    property var revokeSessions: null
    function reload() {}
    Layout.fillWidth: true
    implicitHeight: 0
    visible: false
}
