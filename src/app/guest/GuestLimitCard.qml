import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.Guest

// The card that takes the composer's place while a guest is blocked: the
// countdown (or a sparkle), the headline and the reason, what a free account
// adds, the sign-up and log-in buttons (side by side from an inner width of
// 420), and when the free messages come back. It scrolls inside when taller
// than its share of the window.
Item {
    id: card
    objectName: "carte-limite-invite"

    required property GuestLimitsController guestLimits
    required property ConversationListController conversations
    signal accountRequested()

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property alias innerWidth: content.width
    readonly property bool sideBySide: content.width >= 420
    readonly property real padding: 20
    readonly property real maxHeight: Math.max(0.58 * card.Window.height, 260)

    implicitHeight: Math.min(content.implicitHeight + 2 * padding, maxHeight)
    Accessible.role: Accessible.AlertMessage
    Accessible.name: headline.text + ". " + guestView.reason

    GuestLimitCardController {
        id: guestView
        guestLimits: card.guestLimits
        conversations: card.conversations
        shown: card.visible
    }

    GuestCardBackground {
        anchors.fill: parent
        radius: 24
        diagonal: true
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: card.padding
        contentWidth: width
        contentHeight: content.implicitHeight
        interactive: contentHeight > height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content
            width: parent.width
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                spacing: 14

                GuestCountdownRing {
                    visible: guestView.ring
                    progress: guestView.progress
                    label: guestView.ringLabel
                }

                Rectangle {
                    objectName: "carte-limite-etincelle"
                    visible: !guestView.ring
                    width: 52
                    height: 52
                    radius: 26
                    color: Theme.surface
                    border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.22)
                    TavroIcon { anchors.centerIn: parent; name: "sparkle"; size: 24; color: Theme.warm }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    Label {
                        id: headline
                        Layout.fillWidth: true
                        text: card.l10n.guestLimitHeadline
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.serifFont(21, 500)
                        color: Theme.ink
                    }
                    Label {
                        objectName: "carte-limite-raison"
                        Layout.fillWidth: true
                        text: guestView.reason
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.uiFont(13.5)
                        color: Theme.inkMuted
                    }
                }
            }

            Label {
                Layout.fillWidth: true
                text: card.l10n.guestLimitPerksIntro
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13.5, 500)
                color: Theme.ink
            }

            Flow {
                Layout.fillWidth: true
                spacing: 8

                Repeater {
                    model: GuestPerks {}
                    delegate: GuestPerk {
                        required glyph
                        required property string textKey
                        text: card.l10n[textKey]
                    }
                }
            }

            GridLayout {
                objectName: "carte-limite-boutons"
                Layout.fillWidth: true
                columns: card.sideBySide ? 2 : 1
                columnSpacing: 10
                rowSpacing: 4

                PrimaryButton {
                    objectName: "carte-limite-inscription"
                    Layout.fillWidth: !card.sideBySide
                    Layout.preferredWidth: card.sideBySide ? (content.width - 10) * 3 / 5 : -1
                    implicitHeight: 46
                    text: card.l10n.guestLimitSignUp
                    onClicked: card.accountRequested()
                }

                OutlinedButton {
                    objectName: "carte-limite-connexion"
                    visible: card.sideBySide
                    Layout.preferredWidth: (content.width - 10) * 2 / 5
                    implicitHeight: 46
                    text: card.l10n.signIn
                    onClicked: card.accountRequested()
                }

                TextButton {
                    objectName: "carte-limite-connexion-texte"
                    visible: !card.sideBySide
                    Layout.fillWidth: true
                    text: card.l10n.signIn
                    onClicked: card.accountRequested()
                }
            }

            RowLayout {
                objectName: "carte-limite-retour"
                visible: guestView.backLine !== ""
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: content.width
                spacing: 6

                TavroIcon { name: "gauge"; size: 15; color: Theme.inkMuted }

                Label {
                    objectName: "carte-limite-retour-texte"
                    // The glyph stays beside the centred line.
                    Layout.maximumWidth: content.width - 21
                    text: guestView.backLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.uiFont(12.5)
                    color: Theme.inkMuted
                }
            }
        }
    }
}
