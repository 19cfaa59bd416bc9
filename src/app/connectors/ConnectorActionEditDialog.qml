import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Connectors
import Tavro.Core

// Editing a connector action before confirming: one field per editable name,
// in the action's order. Save keeps only the fields that changed; Cancel,
// Escape or a tap outside keep nothing.
AppDialog {
    id: dialog
    objectName: "dialogue-modifier-action"

    property ConnectorActionCardsController controller
    property string cardId: ""
    property var fields: []
    readonly property AppLocalizations l10n: L10n.l10n

    title: l10n.connectorActionEditTitle
    width: Math.min(520 + 48, parent ? parent.width - 32 : 568)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    defaultButton: saveButton

    function openFor(id) {
        cardId = id
        fields = controller.editFields(id)
        open()
    }
    function save() {
        const initial = {}
        const now = {}
        for (let i = 0; i < editors.count; ++i) {
            const editor = editors.itemAt(i)
            initial[editor.name] = editor.initial
            now[editor.name] = editor.text
        }
        controller.applyEdits(cardId, initial, now)
        close()
    }
    onClosed: fields = []
    // The popup takes the focus as it opens: the first field takes it back.
    onOpened: if (editors.count > 0) editors.itemAt(0).takeFocus()

    contentItem: Flickable {
        LayoutMirroring.enabled: TavroApp.rightToLeft
        LayoutMirroring.childrenInherit: true
        implicitHeight: Math.min(column.implicitHeight, 480)
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // A positioner, not a layout: the fields go when the dialog closes,
        // and a layout that lost its items crashed on the next resize.
        Column {
            id: column
            width: parent.width
            spacing: 12
            Repeater {
                id: editors
                model: dialog.fields
                delegate: ColumnLayout {
                    required property var modelData
                    readonly property string name: modelData.name
                    readonly property string initial: modelData.value
                    readonly property string text: modelData.multiline ? area.text : line.text
                    function takeFocus() { (modelData.multiline ? area : line).forceActiveFocus() }
                    width: column.width
                    spacing: 4
                    SettingsFieldLabel { text: modelData.label }
                    TextField {
                        id: line
                        objectName: "modifier-" + modelData.name
                        visible: !modelData.multiline
                        Layout.fillWidth: true
                        text: modelData.value
                        horizontalAlignment: TextInput.AlignLeft
                        inputMethodHints: modelData.email ? Qt.ImhEmailCharactersOnly : Qt.ImhNone
                        Accessible.name: modelData.label
                    }
                    ScrollView {
                        visible: modelData.multiline
                        Layout.fillWidth: true
                        // The text wraps at the view's width: its width never
                        // comes from the text's own (a binding loop).
                        contentWidth: availableWidth
                        Layout.preferredHeight: Math.max(5, Math.min(12, area.lineCount)) * 20 + 16
                        TextArea {
                            id: area
                            objectName: "modifier-" + modelData.name + "-texte"
                            text: modelData.value
                            wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            horizontalAlignment: TextEdit.AlignLeft
                            Accessible.name: modelData.label
                        }
                    }
                }
            }
        }
    }

    footer: DialogButtons {
        TextButton {
            objectName: "modifier-annuler"
            text: dialog.l10n.cancel
            onClicked: dialog.close()
        }
        PrimaryButton {
            id: saveButton
            objectName: "modifier-enregistrer"
            implicitHeight: 40
            leftPadding: 18
            rightPadding: 18
            text: dialog.l10n.save
            onClicked: dialog.save()
        }
    }
}
