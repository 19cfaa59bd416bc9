import QtQuick
import QtQuick.Layouts

// STAND-IN for the e-mail preferences card of the account page.
Item {
    objectName: "carte-courriels"
    Layout.fillWidth: true
    implicitHeight: 0
    visible: false
}
