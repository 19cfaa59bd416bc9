import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Creation

// The name of a project's stack in a small pill. Stack names read left to
// right, except the web and code words, which follow the interface.
Rectangle {
    id: label
    objectName: "stack-" + stack

    /// The stack's key ("react", "web", …).
    property string stack
    property bool dense: false
    /// The pill's full width, for layouts that decide beforehand whether it fits.
    readonly property real measuredWidth: Math.ceil(metrics.advanceWidth) + (dense ? 12 : 16)
    readonly property bool interfaceDirection: stack === "web" || stack === "code"

    implicitWidth: measuredWidth
    implicitHeight: text.implicitHeight + (dense ? 3 : 6)
    radius: height / 2
    color: Theme.surfaceMuted
    clip: true
    Accessible.role: Accessible.StaticText
    Accessible.name: text.text

    TextMetrics {
        id: metrics
        font: text.font
        text: text.text
    }

    Label {
        id: text
        anchors.centerIn: parent
        text: L10n.l10n.creationStack(label.stack)
        textFormat: Text.PlainText
        font: Theme.uiFont(label.dense ? 11 : 11.5, 600)
        lineHeight: 1.2
        color: Theme.accent
        LayoutMirroring.enabled: label.interfaceDirection ? label.LayoutMirroring.enabled : false
        horizontalAlignment: Text.AlignHCenter
    }
}
