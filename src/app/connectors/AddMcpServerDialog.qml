import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Connectors
import Tavro.Core

// Adding a remote tool server: name, https address, optional token and the
// read-only auto-approval switch. Add checks the fields and stays open on an
// error; the fields are emptied each time it opens.
AppDialog {
    id: dialog
    objectName: "dialogue-ajout-mcp"

    property ConnectorsSectionController controller
    readonly property AppLocalizations l10n: L10n.l10n
    // The texts of the last Add, checked again in a newly chosen language.
    property bool checked: false
    property string checkedName: ""
    property string checkedUrl: ""
    readonly property string nameError: checked && l10n ? controller.nameError(checkedName) : ""
    readonly property string urlError: checked && l10n ? controller.urlError(checkedUrl) : ""

    title: l10n.connectorsMcpAdd
    width: Math.min(460 + 48, parent ? parent.width - 32 : 508)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    defaultButton: addButton

    function openForm() {
        nameField.text = ""
        urlField.text = ""
        tokenField.text = ""
        readOnlySwitch.checked = false
        checked = false
        open()
    }
    function submit() {
        checkedName = nameField.text
        checkedUrl = urlField.text
        checked = true
        if (nameError !== "" || urlError !== "") return
        controller.addServer(nameField.text, urlField.text, tokenField.text, readOnlySwitch.checked)
        // The token leaves the form with the request.
        tokenField.text = ""
        close()
    }
    onOpened: nameField.forceActiveFocus()

    contentItem: Flickable {
        LayoutMirroring.enabled: TavroApp.rightToLeft
        LayoutMirroring.childrenInherit: true
        implicitHeight: Math.min(fields.implicitHeight, 460)
        contentHeight: fields.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ColumnLayout {
            id: fields
            width: parent.width
            spacing: 4

            SettingsFieldLabel { text: dialog.l10n.connectorsMcpName }
            TextField {
                id: nameField
                objectName: "mcp-nom"
                Layout.fillWidth: true
                maximumLength: 60
                horizontalAlignment: TextInput.AlignLeft
                Accessible.name: dialog.l10n.connectorsMcpName
                onAccepted: urlField.forceActiveFocus()
            }
            Text {
                Layout.alignment: Qt.AlignRight
                text: (L10n.language, L10n.counter(nameField.length, 60))
                textFormat: Text.PlainText
                font: Theme.uiFont(11.5)
                color: Theme.inkMuted
            }
            FieldError { objectName: "mcp-nom-erreur"; text: dialog.nameError }

            SettingsFieldLabel { Layout.topMargin: 8; text: dialog.l10n.connectorsMcpUrl }
            TextField {
                id: urlField
                objectName: "mcp-adresse"
                Layout.fillWidth: true
                placeholderText: "https://"
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                LayoutMirroring.enabled: false
                horizontalAlignment: TextInput.AlignLeft
                Accessible.name: dialog.l10n.connectorsMcpUrl
                onAccepted: tokenField.forceActiveFocus()
            }
            FieldError { objectName: "mcp-adresse-erreur"; text: dialog.urlError }

            SettingsFieldLabel { Layout.topMargin: 8; text: dialog.l10n.connectorsMcpToken }
            TextField {
                id: tokenField
                objectName: "mcp-jeton"
                Layout.fillWidth: true
                echoMode: TextInput.Password
                passwordCharacter: "•"
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                LayoutMirroring.enabled: false
                horizontalAlignment: TextInput.AlignLeft
                Accessible.name: dialog.l10n.connectorsMcpToken
                onAccepted: dialog.submit()
            }
            Text {
                Layout.fillWidth: true
                text: dialog.l10n.connectorsMcpTokenHint
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5)
                color: Theme.inkMuted
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 10
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: dialog.l10n.connectorsMcpReadOnlyAuto
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.uiFont(13.5, 500)
                        color: Theme.ink
                    }
                    Text {
                        Layout.fillWidth: true
                        text: dialog.l10n.connectorsMcpReadOnlyAutoHint
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.uiFont(12.5)
                        color: Theme.inkMuted
                    }
                }
                Switch {
                    id: readOnlySwitch
                    objectName: "mcp-lecture-auto"
                    Accessible.name: dialog.l10n.connectorsMcpReadOnlyAuto
                }
            }
        }
    }

    footer: DialogButtons {
        TextButton {
            objectName: "mcp-annuler"
            text: dialog.l10n.cancel
            onClicked: dialog.close()
        }
        PrimaryButton {
            id: addButton
            objectName: "mcp-ajouter-valider"
            implicitHeight: 40
            leftPadding: 18
            rightPadding: 18
            text: dialog.l10n.connectorsMcpAddAction
            onClicked: dialog.submit()
        }
    }
}
