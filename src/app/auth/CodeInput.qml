import QtQuick
import QtQuick.Controls
import Tavro.Auth
import Tavro.Core

// The six-cell code field: one hidden text field over the cells takes
// typing, deleting and pasting; the controller keeps the digits and reports
// a complete code. The digits run left to right in every language.
Item {
    id: input

    /// The code's text and its report (owned by the screen).
    property CodeInputController controller: null
    /// For screen readers: the hidden field's hint.
    property string label
    /// Every cell in the error look.
    property bool error: false
    /// The hidden field's element key.
    property string fieldKey: "champ-code"

    readonly property size cell: controller ? controller.cellSize(width) : Qt.size(42, 49.56)
    readonly property bool active: field.activeFocus && controller !== null && controller.enabled

    function focusField() { field.forceActiveFocus() }

    implicitWidth: 400
    implicitHeight: cell.height

    Item {
        id: cells
        anchors.horizontalCenter: parent.horizontalCenter
        width: 6 * input.cell.width + 48
        height: input.cell.height
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true

        Repeater {
            model: 6
            delegate: Item {
                id: slot
                required property int index
                readonly property string digit: input.controller ? input.controller.text.charAt(index) : ""
                readonly property bool current: input.active && input.controller.activeIndex === index

                x: index * (input.cell.width + 8) + (index >= 3 ? 8 : 0)
                width: input.cell.width
                height: input.cell.height

                // The active cell's glow: accent at 16 %, spread 3.
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -3
                    radius: 15
                    color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.16)
                    opacity: slot.current ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: Theme.surface
                    border.width: input.error || slot.current ? 1.6 : 1
                    border.color: input.error ? Theme.danger
                                : slot.current ? Theme.accent
                                : slot.digit !== "" ? Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.35)
                                : Theme.line
                    Behavior on border.color { ColorAnimation { duration: 160; easing.type: Easing.OutCubic } }
                }
                Text {
                    anchors.centerIn: parent
                    text: slot.digit
                    textFormat: Text.PlainText
                    font: Theme.displayFont(0.42 * input.cell.height)
                    color: Theme.ink
                    opacity: slot.digit !== "" ? 1 : 0
                    scale: slot.digit !== "" ? 1 : 0.7
                    Behavior on opacity { NumberAnimation { duration: 140 } }
                    Behavior on scale { NumberAnimation { duration: 140 } }
                    Accessible.ignored: true
                }
            }
        }

        TextField {
            id: field
            objectName: input.fieldKey
            anchors.fill: parent
            text: input.controller ? input.controller.text : ""
            enabled: input.controller !== null && input.controller.enabled
            focus: true
            color: "transparent"
            selectionColor: "transparent"
            selectedTextColor: "transparent"
            placeholderText: input.label
            placeholderTextColor: "transparent"
            cursorDelegate: Item {}
            background: Item {}
            inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
            Accessible.name: input.label
            onTextEdited: input.controller.text = text
        }
    }

    Component.onCompleted: field.forceActiveFocus()
}
