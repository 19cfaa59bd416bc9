import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Organizations

// The creation form: a name, a number of seats (the interval is monthly),
// and the errors of the checks and of the service.
SettingsCard {
    id: form
    objectName: "org-formulaire"

    property OrganizationSectionController section
    /// The chosen seat count; starts at the minimum.
    property int seats: section ? section.minSeats : 5
    readonly property bool busy: section !== null && section.busy === "create"
    readonly property AppLocalizations l10n: L10n.l10n

    padding: 20

    function submit() { form.section.submit(nameField.text, form.seats) }
    // Enter in a field: the button's path, once the form is complete.
    function submitOnEnter() {
        if (form.section && form.section.canSubmit(nameField.text, form.seats))
            form.submit()
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12

        Text {
            Layout.fillWidth: true
            text: form.l10n.orgCreateTitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.displayFont(22)
            color: Theme.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            SettingsFieldLabel { text: form.l10n.orgNameLabel }
            TextField {
                id: nameField
                objectName: "org-nom"
                Layout.fillWidth: true
                placeholderText: form.l10n.orgNameHint
                maximumLength: 120
                inputMethodHints: Qt.ImhNoPredictiveText
                horizontalAlignment: TextInput.AlignLeft
                enabled: !form.busy
                focus: true
                Accessible.name: form.l10n.orgNameLabel
                // A name typed before and not sent comes back.
                text: form.section && form.section.drafts ? form.section.drafts.text("organization/name") : ""
                onTextEdited: if (form.section && form.section.drafts) form.section.drafts.keep("organization/name", text)
                Component.onCompleted: forceActiveFocus()
                onAccepted: form.submitOnEnter()
            }
            FieldError { objectName: "org-nom-erreur"; text: form.section ? form.section.nameError : "" }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 12
            ColumnLayout {
                width: Math.min(implicitWidth, parent.width)
                spacing: 2
                Text {
                    text: form.l10n.orgSeatsLabel
                    textFormat: Text.PlainText
                    font: Theme.uiFont(14, 600)
                    color: Theme.ink
                }
                Text {
                    text: form.l10n.orgMinSeats(form.section ? form.section.minSeats : 5)
                    textFormat: Text.PlainText
                    font: Theme.uiFont(12.5)
                    color: Theme.inkMuted
                }
            }
            SeatStepper {
                value: form.seats
                min: form.section ? form.section.minSeats : 5
                enabled: !form.busy
                onPicked: count => form.seats = count
                onEntered: form.submitOnEnter()
            }
        }

        FieldError { objectName: "org-places-erreur"; text: form.section ? form.section.seatsError : "" }

        Text {
            Layout.fillWidth: true
            text: form.l10n.orgSeatsHelp
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13)
            color: Theme.inkMuted
        }

        FieldError { objectName: "org-formulaire-erreur"; text: form.section ? form.section.formError : "" }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true }
            TextButton {
                objectName: "org-annuler"
                text: form.l10n.cancel
                enabled: !form.busy
                onClicked: form.section.cancelForm()
            }
            PrimaryButton {
                objectName: "org-creer-valider"
                implicitHeight: 44
                leftPadding: 18
                rightPadding: 18
                text: form.l10n.orgCreateSubmit
                loading: form.busy
                enabled: !form.busy
                onClicked: form.submit()
            }
        }
    }
}
