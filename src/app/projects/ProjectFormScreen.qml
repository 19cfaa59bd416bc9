import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.Projects

// The project form, full screen: creates a project, or edits the name,
// description and instructions of `page`'s project. The opener takes the
// saved project from `savedWith` and closes the form.
Rectangle {
    id: screen
    objectName: "formulaire-projet"

    property ConversationListController conversations: null
    property var pages: null
    /// The project page whose project is edited; null to create one.
    property ProjectPageController page: null
    signal savedWith(ProjectFormController form)

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property alias controller: form

    color: Theme.background

    ProjectFormController {
        id: form
        conversations: screen.conversations
        onSaved: screen.savedWith(form)
    }

    Component.onCompleted: {
        if (screen.page) screen.page.beginEdit(form)
        nameField.text = form.name
        descriptionField.text = form.description
        instructionsField.text = form.instructions
        if (!form.editing) nameField.focusInput()
    }

    ProjectPageHeader {
        id: header
        anchors.top: parent.top
        width: parent.width
        closeGlyph: true
        title: form.editing ? screen.l10n.projectEdit : screen.l10n.projectNew
        onBack: screen.pages.back()
        ProjectFilledButton {
            objectName: "projet-enregistrer"
            text: form.editing ? screen.l10n.save : screen.l10n.projectCreate
            busy: form.saving
            enabled: !form.saving
            onClicked: form.save(nameField.text, descriptionField.text, instructionsField.text)
        }
    }

    Flickable {
        id: scroller
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentWidth: width
        contentHeight: fields.implicitHeight + 48
        clip: true
        ScrollBar.vertical: ScrollBar { }

        ColumnLayout {
            id: fields
            width: Math.min(scroller.width - 32, 680)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 12

            ProjectFormField {
                id: nameField
                Layout.fillWidth: true
                key: "projet-nom"
                label: screen.l10n.connectorsMcpName
                hint: screen.l10n.projectNameHint
                cap: form.nameCap
                capper: form
                errorText: form.nameError
                onAccepted: descriptionField.focusInput()
            }
            ProjectFormField {
                id: descriptionField
                Layout.fillWidth: true
                key: "projet-description"
                label: screen.l10n.pullRequestDescription
                hint: screen.l10n.projectDescriptionHint
                cap: form.descriptionCap
                capper: form
                minLines: 2
                maxLines: 4
            }
            ProjectFormField {
                id: instructionsField
                Layout.fillWidth: true
                key: "projet-instructions"
                label: screen.l10n.projectInstructions
                hint: screen.l10n.projectInstructionsHint
                cap: form.instructionsCap
                capper: form
                minLines: 6
                maxLines: 16
            }
        }
    }
}
