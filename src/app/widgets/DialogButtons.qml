import QtQuick
import QtQuick.Layouts
import Tavro.Core

// A dialog's buttons at its end edge, inside the rounded card, mirrored in
// right-to-left, their middles on one line: a flat button and a filled one
// differ in height, and lining up their tops left Cancel 4 px low.
Item {
    default property alias buttons: row.data

    LayoutMirroring.enabled: TavroApp.rightToLeft
    LayoutMirroring.childrenInherit: true
    implicitWidth: row.implicitWidth + 40
    implicitHeight: row.implicitHeight + 32

    RowLayout {
        id: row
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
