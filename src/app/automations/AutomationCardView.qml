import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Automations
import Tavro.Core

// One automation a reply created or changed, as the reply said it; its
// button leads to the tasks page.
Rectangle {
    id: card
    property string cardId
    property string headline
    property string title
    property string summary
    property string nextRun
    readonly property AppLocalizations l10n: L10n.l10n

    objectName: "carte-tache-" + cardId
    implicitHeight: body.implicitHeight + 28
    radius: 14
    color: Theme.surface
    border.color: Theme.line
    border.width: 1

    ColumnLayout {
        id: body
        anchors.fill: parent
        anchors.margins: 14
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Rectangle {
                width: 24; height: 24; radius: 7
                color: Theme.accentSoft
                TavroIcon { anchors.centerIn: parent; name: "clock"; size: 14; color: Theme.accent }
            }
            Text { Layout.fillWidth: true; objectName: "carte-tache-titre"; text: card.headline; textFormat: Text.PlainText; elide: Text.ElideRight; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(12.5, 600); color: Theme.accent }
            TavroIcon { name: "check"; size: 16; color: Theme.accent }
        }
        Text { Layout.fillWidth: true; visible: card.title !== ""; text: card.title; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(14, 600); color: Theme.ink }
        Text { Layout.fillWidth: true; text: card.summary; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(13); color: Theme.inkMuted }
        Text { Layout.fillWidth: true; visible: card.nextRun !== ""; text: card.nextRun; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(13); color: Theme.inkMuted }
        TextButton {
            objectName: "carte-tache-gerer"
            Layout.alignment: Qt.AlignLeft
            visible: AutomationsRoute.answered
            text: card.l10n.automationCardManage
            onClicked: AutomationsRoute.requestManage()
        }
    }
}
