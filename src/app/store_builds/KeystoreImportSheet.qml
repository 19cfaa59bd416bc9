import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// Imports an existing upload key (.p12 or .pfx with its passwords). The
// form lives only while the sheet shows: closing drops the file and the
// passwords, which are never kept anywhere else.
BuildAdaptiveSheet {
    id: sheet
    property StoreBuildController controller: null
    property string appId
    property bool replace: false
    /// True after a successful import, false otherwise.
    signal done(bool imported)
    readonly property AppLocalizations l10n: L10n.l10n

    function openFor(replacing) {
        replace = replacing
        openWith((result) => sheet.done(result === true))
    }

    Loader {
        id: form
        width: parent ? parent.width : implicitWidth
        active: sheet.visible
        sourceComponent: ColumnLayout {
            objectName: "import-cle"
            spacing: 12
            KeystoreImportController {
                id: importState
                controller: sheet.controller
                appId: sheet.appId
                replace: sheet.replace
                onImported: sheet.finish(true)
            }
            Text {
                Layout.fillWidth: true
                text: sheet.l10n.storeBuildKeyImportTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.serifFont(22)
                color: Theme.ink
            }
            Text {
                Layout.fillWidth: true
                text: sheet.l10n.storeBuildKeyImportHelp
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13.5)
                color: Theme.inkMuted
            }
            AbstractButton {
                id: fileBox
                objectName: "fichier-p12"
                Layout.fillWidth: true
                implicitHeight: 52
                Accessible.name: importState.fileName !== "" ? importState.fileName : sheet.l10n.storeBuildKeyFile
                onClicked: importState.requestPick()
                background: Rectangle {
                    radius: 12
                    color: Theme.surface
                    border.color: importState.fileError !== "" ? Theme.danger : Theme.line
                    FocusRing { parent: fileBox; control: fileBox }
                }
                contentItem: RowLayout {
                    spacing: 10
                    TavroIcon { name: "lock"; size: 20; color: Theme.accent; Layout.leftMargin: 14 }
                    Text {
                        Layout.fillWidth: true
                        Layout.rightMargin: 14
                        text: importState.fileName !== "" ? importState.fileName : sheet.l10n.storeBuildKeyFile
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.uiFont(14)
                        color: importState.fileName !== "" ? Theme.ink : Theme.accentInk
                    }
                }
            }
            Text {
                objectName: "fichier-p12-erreur"
                Layout.fillWidth: true
                visible: importState.fileError !== ""
                text: importState.fileError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5)
                color: Theme.danger
            }
            RowLayout {
                Layout.fillWidth: true
                TextField {
                    id: storePassword
                    objectName: "mot-de-passe-magasin"
                    Layout.fillWidth: true
                    placeholderText: sheet.l10n.storeBuildKeyStorePassword
                    echoMode: importState.hidePasswords ? TextInput.Password : TextInput.Normal
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                    Accessible.name: sheet.l10n.storeBuildKeyStorePassword
                }
                ToolButton {
                    objectName: "afficher-mots-de-passe"
                    Accessible.name: importState.hidePasswords ? sheet.l10n.storeBuildShowPassword : sheet.l10n.storeBuildHidePassword
                    onClicked: importState.hidePasswords = !importState.hidePasswords
                    TavroIcon { anchors.centerIn: parent; name: importState.hidePasswords ? "eye" : "eyeOff"; size: 20; color: Theme.ink }
                    PlainToolTip { visible: parent.hovered; text: parent.Accessible.name }
                }
            }
            Text {
                objectName: "mot-de-passe-magasin-erreur"
                Layout.fillWidth: true
                visible: importState.passwordError !== ""
                text: importState.passwordError
                textFormat: Text.PlainText
                font: Theme.uiFont(12.5)
                color: Theme.danger
            }
            TextField {
                id: keyPassword
                objectName: "mot-de-passe-cle"
                Layout.fillWidth: true
                placeholderText: sheet.l10n.storeBuildKeyKeyPassword
                echoMode: importState.hidePasswords ? TextInput.Password : TextInput.Normal
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                Accessible.name: sheet.l10n.storeBuildKeyKeyPassword
            }
            TextField {
                id: alias
                objectName: "alias-cle"
                Layout.fillWidth: true
                placeholderText: "upload"
                LayoutMirroring.enabled: false
                horizontalAlignment: TextInput.AlignLeft
                Accessible.name: sheet.l10n.storeBuildKeyAliasField
            }
            BuildNotice {
                Layout.fillWidth: true
                tone: "muted"
                icon: "terminal"
                body: sheet.l10n.storeBuildKeyJksHint
                action: Component {
                    TextEdit {
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.WrapAnywhere
                        textFormat: TextEdit.PlainText
                        LayoutMirroring.enabled: false
                        horizontalAlignment: TextEdit.AlignLeft
                        font: Theme.monoFont(12.5)
                        color: Theme.ink
                        text: "keytool -importkeystore -srckeystore upload.jks -destkeystore upload.p12 -deststoretype PKCS12"
                    }
                }
            }
            BuildNotice {
                objectName: "import-cle-erreur"
                Layout.fillWidth: true
                visible: importState.submitError !== ""
                tone: "danger"
                icon: "info"
                body: importState.submitError
            }
            PrimaryButton {
                objectName: "valider-import-cle"
                Layout.fillWidth: true
                enabled: !importState.busy
                loading: importState.busy
                text: sheet.l10n.storeBuildKeyImportButton
                Accessible.name: text
                onClicked: importState.requestSubmit(storePassword.text, keyPassword.text, alias.text)
            }
            TextButton {
                objectName: "annuler-import-cle"
                Layout.alignment: Qt.AlignHCenter
                text: sheet.l10n.cancel
                Accessible.name: text
                onClicked: sheet.finish(false)
            }
        }
    }
}
