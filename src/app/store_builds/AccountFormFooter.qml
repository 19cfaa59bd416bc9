import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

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
        id: submit
        objectName: footer.buttonKey
        readonly property bool busy: footer.form !== null && footer.form.busy
        Layout.fillWidth: true
        implicitHeight: 46
        enabled: footer.form !== null && !busy
        // While busy the fill stays full: the spinner and its text say why it waits.
        loading: busy
        text: busy ? footer.busyText : footer.l10n.storeBuildVerifyAndAdd
        onClicked: footer.form.submit()
        contentItem: Item {
            implicitWidth: label.implicitWidth
            implicitHeight: label.implicitHeight
            Row {
                anchors.centerIn: parent
                spacing: 10
                BusyIndicator {
                    visible: submit.busy
                    running: visible
                    width: 18; height: 18
                    padding: 0
                    anchors.verticalCenter: parent.verticalCenter
                    Material.accent: Theme.onAccent
                }
                Text {
                    id: label
                    text: submit.text
                    textFormat: Text.PlainText
                    font: Theme.uiFont(15, 600)
                    color: Theme.onAccent
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.ignored: true
                }
            }
        }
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
