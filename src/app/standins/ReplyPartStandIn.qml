import QtQuick

// STAND-IN for a reply part drawn by a neighbouring feature not built yet
// (automation cards): it holds the part's place in the reply, under the
// part's key, and draws nothing.
Item {
    implicitWidth: 0
    implicitHeight: 0
}
