import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Composer
import Tavro.Core

// The answer-tier sheet: a modal bottom sheet with the three tiers, locked
// ones marked and disabled, and the note under them while one is locked.
// Choosing an allowed tier closes it.
Drawer {
    id: sheet
    objectName: "tierSheet"
    edge: Qt.BottomEdge
    modal: true
    width: parent ? parent.width : 480
    height: Math.min(content.implicitHeight + content.anchors.topMargin + content.anchors.bottomMargin,
                     parent ? parent.height : 600)

    property ChatController chat: null
    readonly property int cornerRadius: 22
    readonly property AppLocalizations l10n: L10n.l10n

    TierSheetController {
        id: sheetState
        chat: sheet.chat
    }

    Overlay.modal: Scrim {}

    // Qt 6.4 rounds all four corners alike: a square strip covers the lower two.
    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: sheet.cornerRadius
            color: Theme.surface
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Math.max(0, parent.height - sheet.cornerRadius)
            color: Theme.surface
        }
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.topMargin: 10
        anchors.bottomMargin: 20
        anchors.leftMargin: Math.max(20, (parent.width - 560) / 2)
        anchors.rightMargin: anchors.leftMargin
        LayoutMirroring.enabled: TavroApp.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 8

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 6
            implicitWidth: 32
            implicitHeight: 4
            radius: 2
            color: Theme.line
            Accessible.ignored: true
        }

        Text {
            Layout.fillWidth: true
            text: sheet.l10n.tierSheetTitle
            font: Theme.displayFont(20)
            color: Theme.ink
            horizontalAlignment: Text.AlignLeft
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            Layout.fillWidth: true
            Layout.bottomMargin: 6
            text: sheet.l10n.tierSheetSubtitle
            font: Theme.uiFont(13.5)
            color: Theme.inkMuted
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
        }

        Repeater {
            model: sheetState.options
            delegate: TierSheetRow {
                Layout.fillWidth: true
                onChosen: (tier) => { if (sheetState.choose(tier)) sheet.close() }
            }
        }

        RowLayout {
            objectName: "tierNote"
            visible: sheetState.note !== ""
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 8
            TavroIcon {
                Layout.alignment: Qt.AlignTop
                name: "lock"
                size: 14
                color: Theme.inkMuted
            }
            Text {
                objectName: "tierNoteText"
                Layout.fillWidth: true
                text: sheetState.note
                textFormat: Text.PlainText
                font: Theme.uiFont(12.5)
                color: Theme.inkMuted
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }
        }
    }
}
