import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavro.Core
import Tavro.WorkspaceViews

// What a change's status offers: Applied (and Undo), Declined (and Apply),
// or Apply while pending, when actions are offered.
Row {
    id: part

    property string changeId
    property string status
    property bool busy: false
    property bool offered: false
    property bool canUndo: false
    readonly property AppLocalizations l10n: L10n.l10n
    signal apply()
    signal undo()

    spacing: 6

    TavroIcon {
        visible: part.status === "applied"
        anchors.verticalCenter: parent.verticalCenter
        name: "check"
        size: 14
        color: Theme.success
    }
    Text {
        objectName: "applique-" + part.changeId
        visible: part.status === "applied"
        anchors.verticalCenter: parent.verticalCenter
        text: part.l10n.workspaceApplied
        font: Theme.uiFont(12.5, 600)
        color: Theme.success
    }
    Button {
        objectName: "annuler-" + part.changeId
        visible: part.status === "applied" && part.canUndo && part.offered
        anchors.verticalCenter: parent.verticalCenter
        flat: true
        enabled: !part.busy
        text: part.l10n.workspaceUndo
        font: Theme.uiFont(12.5)
        Material.foreground: Theme.inkMuted
        topInset: 0
        bottomInset: 0
        implicitHeight: 30
        Accessible.name: text
        onClicked: part.undo()
    }
    Text {
        objectName: "refuse-" + part.changeId
        visible: part.status === "rejected"
        anchors.verticalCenter: parent.verticalCenter
        text: part.l10n.workspaceRejected
        font: Theme.uiFont(12.5)
        color: Theme.inkMuted
    }
    Button {
        objectName: "appliquer-" + part.changeId
        visible: part.status !== "applied" && part.offered
        anchors.verticalCenter: parent.verticalCenter
        flat: true
        enabled: !part.busy
        text: part.l10n.workspaceApply
        font: Theme.uiFont(12.5, 600)
        topInset: 0
        bottomInset: 0
        implicitHeight: 30
        Accessible.name: text
        onClicked: part.apply()
    }
}
