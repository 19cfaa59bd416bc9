import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// Shown after a key was created: keep a copy. "Download" closes it, then
// starts the download without waiting for it.
AppDialog {
    id: dialog
    objectName: "cle-creee"
    property StoreBuildController controller: null
    property var onDone: null
    readonly property AppLocalizations l10n: L10n.l10n
    title: l10n.storeBuildKeyCreatedTitle
    closePolicy: Popup.CloseOnEscape
    defaultButton: downloadButton

    function openFor(appId, done) {
        downloader.appId = appId
        onDone = done || null
        open()
    }
    function answer(download) {
        const done = onDone
        onDone = null
        close()
        if (download) downloader.requestDownload()
        if (done) done()
    }
    onRejected: answer(false)

    KeystoreSectionController { id: downloader; controller: dialog.controller }

    ColumnLayout {
        width: parent ? parent.width : implicitWidth
        spacing: 16
        TavroIcon { name: "lock"; size: 28; color: Theme.accent }
        Text {
            Layout.fillWidth: true
            text: dialog.l10n.storeBuildKeyWarning
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(14)
            color: Theme.ink
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            TextButton {
                objectName: "cle-creee-plus-tard"
                text: dialog.l10n.inviteLater
                Accessible.name: text
                onClicked: dialog.answer(false)
            }
            PrimaryButton {
                id: downloadButton
                objectName: "cle-creee-telecharger"
                text: dialog.l10n.storeBuildKeyDownload
                Accessible.name: text
                onClicked: dialog.answer(true)
            }
        }
    }
}
