import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// The end of a store-account form: the refusal notice, the submit button
// (a spinner and "Checking with …" while busy) and the note on key safety.
ColumnLayout {
    id: footer
    property StoreAccountFormController form: null
    property string buttonKey
    property string busyText
    readonly property AppLocalizations l10n: L10n.l10n

    width: parent ? parent.width : implicitWidth
    spacing: 12
    BuildNotice {
        objectName: "refus-compte"
        Layout.fillWidth: true
        visible: footer.form && footer.form.refusal !== ""
        tone: "danger"
        icon: "info"
        title: footer.l10n.storeBuildAccountRefusedTitle
        body: footer.form ? footer.form.refusal : ""
    }
    PrimaryButton {
        objectName: footer.buttonKey
        Layout.fillWidth: true
        implicitHeight: 46
        enabled: footer.form && !footer.form.busy
        text: footer.form && footer.form.busy ? footer.busyText : footer.l10n.storeBuildVerifyAndAdd
        onClicked: footer.form.submit()
    }
    Text {
        Layout.fillWidth: true
        text: footer.l10n.storeBuildKeysSafe
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(12)
        color: Theme.inkMuted
    }
}
