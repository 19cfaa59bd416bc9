import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// The Android upload key of one app: create or import one, or, once there,
// download it, read its fingerprints and replace it.
Column {
    id: section
    property StoreBuildController controller: null
    property string appId
    property var pages: null
    readonly property alias state: keyState
    readonly property AppLocalizations l10n: L10n.l10n
    width: parent ? parent.width : implicitWidth
    spacing: 14

    KeystoreSectionController {
        id: keyState
        controller: section.controller
        appId: section.appId
        onCreatedDialogRequested: created.openFor(section.appId, () => keyState.createdDialogClosed(false))
        onImportRequested: (replace) => importSheet.openFor(replace)
    }
    KeystoreCreatedDialog { id: created; controller: section.controller }
    KeystoreImportSheet {
        id: importSheet
        controller: section.controller
        appId: section.appId
        onDone: (imported) => keyState.importClosed(imported)
    }
    AppDialog {
        id: replaceDialog
        objectName: "remplacer-cle-dialogue"
        title: section.l10n.storeBuildKeyReplaceTitle
        property string answer
        onClosed: keyState.replaceAnswered(answer)
        onAboutToShow: answer = ""
        defaultButton: replaceCancel
        ColumnLayout {
            width: parent ? parent.width : implicitWidth
            spacing: 16
            Text {
                Layout.fillWidth: true
                text: section.l10n.storeBuildKeyReplaceBody
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14)
                color: Theme.ink
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                LayoutMirroring.enabled: !TavroApp.rightToLeft
                LayoutMirroring.childrenInherit: false
                PrimaryButton {
                    id: replaceCreate
                    objectName: "remplacer-cle-creer"
                    fill: Theme.danger
                    text: section.l10n.storeBuildKeyReplaceConfirm
                    Accessible.name: text
                    onClicked: { replaceDialog.answer = "generate"; replaceDialog.close() }
                }
                TextButton {
                    objectName: "remplacer-cle-importer"
                    // The flow lines up tops: one height puts the labels on one line.
                    implicitHeight: replaceCreate.implicitHeight
                    text: section.l10n.storeBuildKeyImport
                    Accessible.name: text
                    onClicked: { replaceDialog.answer = "import"; replaceDialog.close() }
                }
                TextButton {
                    id: replaceCancel
                    objectName: "remplacer-cle-annuler"
                    implicitHeight: replaceCreate.implicitHeight
                    text: section.l10n.cancel
                    Accessible.name: text
                    onClicked: replaceDialog.close()
                }
            }
        }
    }

    // Without a key.
    Column {
        objectName: "cle-absente"
        visible: !keyState.hasKey
        width: parent.width
        spacing: 12
        Text {
            width: parent.width
            text: section.l10n.storeBuildKeyIntro
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13.5)
            color: Theme.inkMuted
        }
        Repeater {
            model: [{ key: "creer-cle", icon: "sparkle", title: section.l10n.storeBuildKeyGenerate, body: section.l10n.storeBuildKeyGenerateHelp, recommended: true },
                    { key: "importer-cle", icon: "up", title: section.l10n.storeBuildKeyImport, body: section.l10n.storeBuildKeyImportHelp, recommended: false }]
            delegate: AbstractButton {
                id: choice
                required property var modelData
                objectName: modelData.key
                width: parent.width
                enabled: !keyState.busy
                topPadding: 14
                bottomPadding: 14
                leftPadding: 16
                rightPadding: 16
                implicitHeight: choiceRow.implicitHeight + topPadding + bottomPadding
                Accessible.name: modelData.title
                Accessible.description: modelData.body
                onClicked: modelData.recommended ? keyState.requestGenerate(false) : importSheet.openFor(false)
                background: Rectangle {
                    radius: 14
                    color: choice.modelData.recommended ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.10) : Theme.surface
                    border.color: choice.modelData.recommended ? Theme.accent : Theme.line
                    FocusRing { parent: choice; control: choice }
                }
                contentItem: RowLayout {
                    id: choiceRow
                    spacing: 12
                    TavroIcon { name: choice.modelData.icon; size: 22; color: Theme.accent; Layout.alignment: Qt.AlignTop }
                    Column {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            width: parent.width
                            text: choice.modelData.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                            font: Theme.uiFont(14, 600)
                            color: Theme.ink
                        }
                        Text {
                            width: parent.width
                            text: choice.modelData.body
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                            font: Theme.uiFont(13)
                            color: Theme.inkMuted
                        }
                    }
                    BusyIndicator {
                        visible: choice.modelData.recommended && keyState.busy
                        running: visible
                        Layout.preferredWidth: 22
                        Layout.preferredHeight: 22
                    }
                }
            }
        }
    }

    // With a key.
    Column {
        objectName: "cle-presente"
        visible: keyState.hasKey
        width: parent.width
        spacing: 12
        Row {
            spacing: 8
            TavroIcon { name: "check"; size: 20; color: Theme.success; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: keyState.originText
                textFormat: Text.PlainText
                font: Theme.uiFont(14, 600)
                color: Theme.ink
            }
        }
        BuildNotice {
            tone: "warning"
            icon: "info"
            body: section.l10n.storeBuildKeyWarning
            action: Component {
                PrimaryButton {
                    objectName: "telecharger-cle"
                    text: section.l10n.storeBuildKeyDownload
                    Accessible.name: text
                    onClicked: keyState.requestDownload()
                }
            }
        }
        Text {
            width: parent.width
            text: section.l10n.storeBuildKeyFingerprints
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(14, 600)
            color: Theme.ink
        }
        CopyValueRow { width: parent.width; label: section.l10n.storeBuildKeyAliasLabel; value: keyState.alias; monospace: true }
        CopyValueRow { width: parent.width; visible: keyState.sha1 !== ""; label: "SHA-1"; value: keyState.sha1; monospace: true }
        CopyValueRow { width: parent.width; visible: keyState.sha256 !== ""; label: "SHA-256"; value: keyState.sha256; monospace: true }
        TextButton {
            objectName: "remplacer-cle"
            enabled: !keyState.busy
            textColor: Theme.danger
            text: section.l10n.storeBuildKeyReplace
            Accessible.name: text
            onClicked: replaceDialog.open()
        }
    }
}
