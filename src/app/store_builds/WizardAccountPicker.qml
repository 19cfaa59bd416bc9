import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// The account of one store for the app: a dropdown with "None for now"
// first and a connect button, or, without accounts, the connect button alone.
Column {
    id: picker
    property BuildAppWizardController wizard: null
    property string storeKey
    signal connectRequested()
    readonly property AppLocalizations l10n: L10n.l10n
    readonly property var choices: !wizard ? [] : storeKey === "apple" ? wizard.appleAccounts : wizard.googleAccounts
    readonly property string chosen: !wizard ? "" : storeKey === "apple" ? wizard.appleAccount : wizard.googleAccount
    width: parent ? parent.width : implicitWidth
    spacing: 8

    RowLayout {
        width: parent.width
        visible: picker.choices.length > 1
        AppComboBox {
            id: box
            objectName: "compte-" + picker.storeKey
            Layout.fillWidth: true
            model: picker.choices
            textRole: "text"
            valueRole: "id"
            currentIndex: Math.max(0, picker.choices.findIndex(c => c.id === picker.chosen))
            Accessible.name: picker.storeKey === "apple" ? picker.l10n.storeBuildAppleAccount : picker.l10n.storeBuildGoogleAccount
            onActivated: (index) => picker.wizard.setAccount(picker.storeKey, picker.choices[index].id)
        }
        ToolButton {
            objectName: "ajouter-compte-" + picker.storeKey
            Accessible.name: picker.l10n.storeBuildConnectAccount
            onClicked: picker.connectRequested()
            PlainToolTip { visible: parent.hovered; text: picker.l10n.storeBuildConnectAccount }
            TavroIcon { anchors.centerIn: parent; name: "plus"; size: 20; color: Theme.ink }
        }
    }
    Text {
        visible: picker.choices.length <= 1
        width: parent.width
        text: picker.storeKey === "apple" ? picker.l10n.storeBuildNoAppleAccount : picker.l10n.storeBuildNoGoogleAccount
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(13.5)
        color: Theme.inkMuted
    }
    PrimaryButton {
        objectName: "connecter-" + picker.storeKey
        visible: picker.choices.length <= 1
        text: picker.l10n.storeBuildConnectAccount
        Accessible.name: text
        onClicked: picker.connectRequested()
    }
}
