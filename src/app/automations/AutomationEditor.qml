import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Automations
import Tavro.Core

// The task editor over the tasks page: kind, instruction, title, schedule,
// time and the e-mail notice; Escape or back closes it without saving.
Rectangle {
    id: editor
    objectName: "editeur-tache"

    readonly property alias editorState: taskState
    readonly property AppLocalizations l10n: L10n.l10n
    signal closed()
    signal savedTask()

    color: Theme.background
    focus: true
    Keys.onEscapePressed: editor.closed()
    Component.onCompleted: promptField.forceActiveFocus()

    AutomationEditorController {
        id: taskState
        onSaved: editor.savedTask()
        onSetupChanged: { promptField.text = initialPrompt; titleField.text = initialTitle }
    }

    function save() { taskState.save(promptField.text, titleField.text) }

    RowLayout {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 8
        ToolButton {
            objectName: "fermer-editeur"
            Accessible.name: editor.l10n.close
            onClicked: editor.closed()
            TavroIcon { anchors.centerIn: parent; name: "close"; size: 20; color: Theme.ink }
            FocusRing { control: parent }
        }
        Label {
            Layout.fillWidth: true
            text: taskState.editing ? editor.l10n.automationEditorEdit : editor.l10n.automationEditorNew
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(18, 600)
            color: Theme.ink
        }
        TextButton {
            objectName: "enregistrer-tache"
            text: editor.l10n.save
            enabled: !taskState.saving
            onClicked: editor.save()
        }
    }

    Flickable {
        id: scroller
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentWidth: width
        contentHeight: form.implicitHeight + 48
        clip: true
        ScrollBar.vertical: ScrollBar { }

        ColumnLayout {
            id: form
            x: (scroller.width - width) / 2
            y: 12
            width: Math.min(scroller.width - 32, 620)
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text { Layout.fillWidth: true; text: editor.l10n.automationKindReminder; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(14, 500); color: Theme.ink }
                    Text { Layout.fillWidth: true; text: editor.l10n.automationKindReminderDetail; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(12); color: Theme.inkMuted }
                }
                Switch {
                    objectName: "tache-rappel"
                    Accessible.name: editor.l10n.automationKindReminder
                    checked: taskState.reminder
                    onToggled: taskState.reminder = checked
                }
            }

            Text { text: taskState.reminder ? editor.l10n.automationFieldReminder : editor.l10n.automationFieldPrompt; textFormat: Text.PlainText; font: Theme.uiFont(13, 500); color: Theme.ink }
            TextArea {
                id: promptField
                objectName: "tache-consigne"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(3 * 22 + 20, Math.min(8 * 22 + 20, implicitHeight))
                Accessible.name: taskState.reminder ? editor.l10n.automationFieldReminder : editor.l10n.automationFieldPrompt
                placeholderText: taskState.reminder ? "" : editor.l10n.automationFieldPromptHint
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                font: Theme.uiFont(14)
                onTextChanged: if (length > 4000) remove(4000, length)
            }
            Text { Layout.alignment: Qt.AlignRight; text: (L10n.language, L10n.counter(promptField.length, 4000)); font: Theme.uiFont(11); color: Theme.inkMuted }

            Text { text: editor.l10n.automationFieldTitle; textFormat: Text.PlainText; font: Theme.uiFont(13, 500); color: Theme.ink }
            TextField {
                id: titleField
                objectName: "tache-titre"
                Layout.fillWidth: true
                Accessible.name: editor.l10n.automationFieldTitle
                placeholderText: editor.l10n.automationFieldTitleHint
                maximumLength: 80
                font: Theme.uiFont(14)
            }

            Text { text: editor.l10n.automationFrequencyLabel; textFormat: Text.PlainText; font: Theme.uiFont(12, 500); color: Theme.inkMuted }
            Flow {
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: [["once", editor.l10n.automationFrequencyOnce], ["daily", editor.l10n.automationFrequencyDaily],
                            ["weekly", editor.l10n.automationFrequencyWeekly], ["monthly", editor.l10n.automationFrequencyMonthly]]
                    ChoiceChip {
                        required property var modelData
                        objectName: "frequence-" + modelData[0]
                        text: modelData[1]
                        checked: taskState.frequency === modelData[0]
                        Accessible.role: Accessible.RadioButton
                        onClicked: taskState.frequency = modelData[0]
                    }
                }
            }

            AutomationPickerRow {
                objectName: "tache-date"
                Layout.fillWidth: true
                visible: taskState.frequency === "once"
                label: editor.l10n.automationDateLabel
                value: taskState.dateText
                onActivated: datePicker.openOn(taskState.pickerStart)
            }

            Text { visible: taskState.frequency === "weekly"; text: editor.l10n.automationWeekdaysLabel; textFormat: Text.PlainText; font: Theme.uiFont(12, 500); color: Theme.inkMuted }
            Flow {
                Layout.fillWidth: true
                visible: taskState.frequency === "weekly"
                spacing: 6
                Repeater {
                    model: 7
                    ChoiceChip {
                        required property int index
                        objectName: "jour-" + (index + 1)
                        text: taskState.weekdayNames[index] || ""
                        checked: taskState.weekdays.indexOf(index + 1) >= 0
                        onClicked: taskState.toggleWeekday(index + 1)
                    }
                }
            }
            Text {
                objectName: "tache-jours-erreur"
                Layout.fillWidth: true
                visible: taskState.frequency === "weekly" && taskState.weekdaysError !== ""
                text: taskState.weekdaysError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13)
                color: Theme.danger
            }

            RowLayout {
                Layout.fillWidth: true
                visible: taskState.frequency === "monthly"
                Text { Layout.fillWidth: true; text: editor.l10n.automationMonthDayLabel; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(14); color: Theme.ink }
                AppComboBox {
                    objectName: "tache-jour-du-mois"
                    Accessible.name: editor.l10n.automationMonthDayLabel
                    model: Array.from({ length: 31 }, (_, i) => String(i + 1))
                    displayText: String(taskState.shownMonthDay)
                    currentIndex: taskState.shownMonthDay - 1
                    onActivated: (index) => taskState.monthDay = index + 1
                }
            }
            Text { visible: taskState.frequency === "monthly"; Layout.fillWidth: true; text: editor.l10n.automationMonthDayHint; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(12); color: Theme.inkMuted }

            AutomationPickerRow {
                objectName: "tache-heure"
                Layout.fillWidth: true
                label: editor.l10n.automationTimeLabel
                value: taskState.timeText
                onActivated: timePicker.openOn(taskState.hour, taskState.minute)
            }
            Text { Layout.fillWidth: true; text: taskState.timezoneNote; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(12); color: Theme.inkMuted }

            RowLayout {
                Layout.fillWidth: true
                Text { Layout.fillWidth: true; text: editor.l10n.automationEmailLabel; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(14); color: Theme.ink }
                Switch {
                    objectName: "tache-courriel"
                    Accessible.name: editor.l10n.automationEmailLabel
                    checked: taskState.email
                    onToggled: taskState.email = checked
                }
            }

            Text {
                objectName: "tache-erreur"
                Layout.fillWidth: true
                visible: taskState.error !== ""
                text: taskState.error
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13)
                color: Theme.danger
            }
            PrimaryButton {
                objectName: "enregistrer-tache-bas"
                Layout.fillWidth: true
                text: editor.l10n.save
                enabled: !taskState.saving
                loading: taskState.saving
                onClicked: editor.save()
            }
        }
    }

    AutomationDatePicker {
        id: datePicker
        first: taskState.firstDate
        last: taskState.lastDate
        selectedDay: taskState.date
        weekdayNames: taskState.weekdayNames
        onChosen: (day) => taskState.date = day
    }

    AutomationTimePicker {
        id: timePicker
        onChosen: (hour, minute) => taskState.setTime(hour, minute)
    }
}
