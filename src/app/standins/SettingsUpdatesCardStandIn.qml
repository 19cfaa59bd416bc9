import QtQuick
import QtQuick.Layouts

// STAND-IN for the updates card under the section list: nothing until the
// update controller lands.
Item {
    objectName: "carte-mises-a-jour"
    Layout.fillWidth: true
    implicitHeight: 0
    visible: false
}
