import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Composer
import Tavro.Connectors
import Tavro.Core
import Tavro.Voice

// The row under the composer's field: attach, deep research, active
// connectors, the tier pill (accounts) or the character counter (guests),
// the microphone, voice mode (only where dictation is offered) and send.
RowLayout {
    id: row
    objectName: "composerActions"

    required property ComposerController composer
    required property ChatController chat
    property SessionController session: null
    property bool wide: true
    readonly property alias attachButton: attach

    signal micClicked()

    readonly property AppLocalizations l10n: L10n.l10n

    spacing: 6

    ComposerRoundButton {
        id: attach
        objectName: "joindre"
        visible: row.composer.attachShown
        glyph: "plus"
        tooltip: row.l10n.attachAdd
        onClicked: row.composer.openAttachMenu()
    }

    ComposerResearchToggle {
        visible: row.composer.researchShown
        composer: row.composer
        labelled: row.wide
        // Never squeezed under its label: the tier pill beside it gives way.
        Layout.minimumWidth: implicitWidth
    }

    ConnectorsComposerButton {
        visible: row.composer.connectorsShown && row.composer.connectorCount > 0
        count: row.composer.connectorCount
        tooltip: row.composer.connectorsTooltip
    }

    // Guests: the counter from 80 % of the limit, then free space.
    Label {
        objectName: "compteur-caracteres"
        visible: row.composer.counterShown
        Layout.leftMargin: 4
        text: row.composer.counterText
        textFormat: Text.PlainText
        font: Theme.uiFont(12.5, row.composer.counterOver ? Font.DemiBold : Font.Medium)
        color: row.composer.counterOver ? Theme.danger : Theme.inkMuted
        Accessible.role: Accessible.StaticText
        Accessible.name: row.composer.counterLabel
    }

    // Accounts: the tier pill, start-aligned in the free width.
    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: pill.implicitHeight
        ComposerTierPill {
            id: pill
            visible: row.composer.tierShown
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width)
            composer: row.composer
            chat: row.chat
        }
    }

    ComposerRoundButton {
        objectName: "micro"
        visible: row.composer.micShown
        glyph: "mic"
        fill: row.composer.listening ? Theme.accent : "transparent"
        glyphColor: row.composer.listening ? Theme.onAccent : Theme.inkMuted
        tooltip: row.composer.listening ? row.l10n.dictationStop : row.l10n.dictationStart
        Accessible.checkable: true
        Accessible.checked: row.composer.listening
        onClicked: row.micClicked()
    }

    VoiceModeButton { chat: row.chat }

    ComposerSendButton {
        composer: row.composer
    }
}
