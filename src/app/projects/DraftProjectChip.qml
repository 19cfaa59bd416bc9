import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Projects

// The draft's project: a pill saying the next message starts a conversation
// in that project, with a button that asks to take the draft out of it.
Rectangle {
    id: chip
    objectName: "puce-projet"

    /// The draft's project, "" for none.
    property string draftProjectName: ""

    signal leaveRequested()

    readonly property AppLocalizations l10n: L10n.l10n

    visible: draftProjectName !== ""
    implicitWidth: row.implicitWidth + 20
    implicitHeight: 30
    radius: height / 2
    color: Theme.accentSoft

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 4
        spacing: 6
        TavroIcon { name: "folder"; size: 14; color: Theme.accent }
        Text {
            objectName: "puce-projet-texte"
            Layout.fillWidth: true
            Layout.maximumWidth: 260
            text: chip.l10n.projectInChip(chip.draftProjectName)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.uiFont(13, 500)
            color: Theme.accent
        }
        ToolButton {
            id: leaveButton
            objectName: "quitter-projet"
            implicitWidth: 24
            implicitHeight: 24
            padding: 0
            Accessible.name: chip.l10n.projectLeave
            PlainToolTip {
                visible: leaveButton.hovered
                text: chip.l10n.projectLeave
            }
            onClicked: chip.leaveRequested()
            TavroIcon { anchors.centerIn: parent; name: "close"; size: 12; color: Theme.accent }
        }
    }
}
