import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// A labelled one-line field of a store-account form, left to right (IDs
// and codes), with its error under it.
ColumnLayout {
    id: field
    property string label
    property string hint
    property string error
    property string key
    /// The value the form holds; the field follows it (after the input rule too).
    property string value
    property alias input: input
    signal edited(string text)
    onValueChanged: if (input.text !== value) input.text = value

    width: parent ? parent.width : implicitWidth
    spacing: 4
    Text {
        Layout.fillWidth: true
        text: field.label
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(14, 600)
        color: Theme.ink
    }
    TextField {
        id: input
        objectName: field.key
        Layout.fillWidth: true
        placeholderText: field.hint
        font: Theme.monoFont(14)
        color: Theme.ink
        // IDs read left to right in every language.
        LayoutMirroring.enabled: false
        horizontalAlignment: TextInput.AlignLeft
        inputMethodHints: Qt.ImhNoPredictiveText
        Accessible.name: field.label
        text: field.value
        onTextEdited: {
            field.edited(text)
            // The form's rule may have dropped what was typed.
            if (text !== field.value) {
                const at = Math.min(cursorPosition, field.value.length)
                text = field.value
                cursorPosition = at
            }
        }
    }
    Text {
        objectName: field.key + "-erreur"
        Layout.fillWidth: true
        visible: field.error !== ""
        text: field.error
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(12.5)
        color: Theme.danger
    }
}
