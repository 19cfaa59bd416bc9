import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Projects

// One field of the project form: label, the input (one line, or a text area
// of `minLines` to `maxLines`), the error under it and a character counter.
// Input past `cap` is refused: the text is cut back to it.
ColumnLayout {
    id: field

    property string label
    property string hint
    property int cap: 120
    property int minLines: 1
    property int maxLines: 1
    property string errorText
    property string key
    property var capper: null
    readonly property bool multiline: maxLines > 1
    property string text
    readonly property Item input: multiline ? area : line
    signal accepted()

    function focusInput() { input.forceActiveFocus() }

    spacing: 4

    Text {
        text: field.label
        textFormat: Text.PlainText
        font: Theme.uiFont(13, 600)
        color: Theme.ink
    }

    TextField {
        id: line
        objectName: field.multiline ? "" : field.key
        visible: !field.multiline
        Layout.fillWidth: true
        text: field.text
        placeholderText: field.hint
        maximumLength: field.cap
        inputMethodHints: Qt.ImhNone
        Accessible.name: field.label
        onTextEdited: field.text = text
        onAccepted: field.accepted()
    }

    ScrollView {
        visible: field.multiline
        Layout.fillWidth: true
        readonly property real lineHeight: area.font.pixelSize * 1.45
        Layout.preferredHeight: Math.min(Math.max(area.implicitHeight, lineHeight * field.minLines + 24),
                                         lineHeight * field.maxLines + 24)
        TextArea {
            id: area
            objectName: field.multiline ? field.key : ""
            text: field.text
            placeholderText: field.hint
            wrapMode: TextArea.Wrap
            textFormat: TextEdit.PlainText
            Accessible.name: field.label
            onTextChanged: {
                if (!field.multiline) return
                if (field.capper && length > field.cap) {
                    const at = Math.min(cursorPosition, field.cap)
                    text = field.capper.capped(text, field.cap)
                    cursorPosition = at
                }
                field.text = text
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        FieldError {
            Layout.fillWidth: true
            objectName: field.key + "-erreur"
            text: field.errorText
        }
        Item { Layout.fillWidth: true; visible: field.errorText === "" }
        Text {
            objectName: field.key + "-compteur"
            text: (L10n.language, L10n.counter(field.text.length, field.cap))
            textFormat: Text.PlainText
            font: Theme.uiFont(11.5)
            color: Theme.inkMuted
        }
    }
}
