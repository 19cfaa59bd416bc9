import QtQuick

// STAND-IN for the update gate until the updates land: shows everything the
// program shows, unchanged.
Item {
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
    }
}
