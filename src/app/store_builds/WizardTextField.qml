import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// A wizard field: label, the field (one line or several), then the error
// or the help, and a counter of perceived characters when it has a limit.
ColumnLayout {
    id: field
    property string label
    property string help
    property string hint
    property string error
    property string key
    property string value
    /// 0: no counter.
    property int limit: 0
    property int counted: 0
    property bool monospace: false
    property bool leftToRight: false
    property bool multiline: false
    property int maximumLength: 32767
    property var validator: null
    property int inputHints: Qt.ImhNone
    signal edited(string text)
    onValueChanged: {
        if (oneLine.text !== value) oneLine.text = value
        if (area.text !== value) area.text = value
    }

    width: parent ? parent.width : implicitWidth
    spacing: 4
    Text {
        Layout.fillWidth: true
        text: field.label
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(14, 600)
        color: Theme.ink
    }
    TextField {
        id: oneLine
        objectName: field.multiline ? "" : field.key
        visible: !field.multiline
        Layout.fillWidth: true
        placeholderText: field.hint
        font: field.monospace ? Theme.monoFont(14) : Theme.uiFont(14)
        color: Theme.ink
        LayoutMirroring.enabled: field.leftToRight ? false : undefined
        horizontalAlignment: TextInput.AlignLeft
        maximumLength: field.maximumLength
        validator: field.validator
        inputMethodHints: field.inputHints
        Accessible.name: field.label
        text: field.value
        onTextEdited: field.edited(text)
    }
    ScrollView {
        visible: field.multiline
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(Math.max(area.implicitHeight, 5 * 20 + 16), 12 * 20 + 16)
        contentWidth: availableWidth
        TextArea {
            id: area
            objectName: field.multiline ? field.key : ""
            wrapMode: TextEdit.Wrap
            font: Theme.uiFont(14)
            color: Theme.ink
            placeholderText: field.hint
            Accessible.name: field.label
            text: field.value
            onTextChanged: if (field.multiline && text !== field.value) field.edited(text)
        }
    }
    RowLayout {
        Layout.fillWidth: true
        visible: field.error !== "" || field.help !== "" || field.limit > 0
        Text {
            objectName: field.key + "-erreur"
            Layout.fillWidth: true
            text: field.error !== "" ? field.error : field.help
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(12.5)
            color: field.error !== "" ? Theme.danger : Theme.inkMuted
        }
        Text {
            objectName: field.key + "-compteur"
            visible: field.limit > 0
            text: (L10n.language, L10n.counter(field.counted, field.limit))
            textFormat: Text.PlainText
            font: Theme.uiFont(12.5)
            color: field.counted > field.limit ? Theme.danger : Theme.inkMuted
        }
    }
}
