import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// The wizard's last step: the readiness check of the saved app, whose
// actions run through the one dispatcher.
Column {
    id: step
    property BuildAppWizardController wizard: null
    property ChecklistActionsController actions: null
    readonly property AppLocalizations l10n: L10n.l10n
    width: parent ? parent.width : implicitWidth
    spacing: 16
    visible: wizard.savedId !== ""

    BuildCard {
        objectName: "carte-verification"
        title: step.l10n.storeBuildChecklistTitle
        subtitle: step.wizard.checkSubtitle
        trailing: Component {
            Item {
                implicitWidth: step.wizard.checking ? 28 : again.implicitWidth
                implicitHeight: 36
                BusyIndicator { anchors.centerIn: parent; width: 24; height: 24; running: step.wizard.checking; visible: running }
                TextButton {
                    id: again
                    objectName: "verifier-encore"
                    visible: !step.wizard.checking
                    text: step.l10n.storeBuildCheckAgain
                    Accessible.name: text
                    onClicked: step.wizard.requestCheck()
                }
            }
        }
        Text {
            visible: !step.wizard.hasChecklist
            width: parent.width
            text: step.wizard.checkErrorText !== "" ? step.wizard.checkErrorText : step.l10n.storeBuildChecking
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13.5)
            color: step.wizard.checkErrorText !== "" ? Theme.danger : Theme.inkMuted
        }
        ChecklistView {
            visible: step.wizard.hasChecklist
            model: step.wizard.checklist
            runningAction: step.wizard.actionRunning
            onActionRequested: (itemKey, action) => step.wizard.requestChecklistAction(itemKey, action)
        }
    }
    Text {
        width: parent.width
        text: step.l10n.storeBuildWizardDoneHint
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(13)
        color: Theme.inkMuted
    }
}
