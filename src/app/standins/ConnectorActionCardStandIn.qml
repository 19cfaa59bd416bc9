import QtQuick

// STAND-IN for the connector action cards of a reply, drawn by the
// connectors feature once it lands; it receives the message record and
// draws nothing.
Item {
    /// The reply's message record (its connector actions).
    property var message
    implicitWidth: 0
    implicitHeight: 0
}
