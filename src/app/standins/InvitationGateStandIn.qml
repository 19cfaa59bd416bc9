import QtQuick

// STAND-IN for the invitation gate until organizations land: shows its
// content; `signIn` is what its sheet asks for when signed out.
Item {
    default property alias content: holder.data

    signal signIn()

    Item {
        id: holder
        anchors.fill: parent
    }
}
