import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Guest

// The card the sidebar's account panel shows a guest instead of the usage
// gauge: what a free account adds, and buttons to create one or log in.
Rectangle {
    id: card
    objectName: "carte-debloquer"

    signal createAccount()
    signal logIn()

    readonly property AppLocalizations l10n: L10n.l10n

    implicitHeight: content.implicitHeight + 28
    radius: 16
    color: Theme.accentSoft
    border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.22)

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            // Top-aligned: centred, it kept the place of a first layout in
            // which the title wrapped at no width, far below the title.
            TavroIcon {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: Math.max(0, (titleMetrics.height - 18) / 2)
                name: "sparkle"
                size: 18
                color: Theme.warm
            }
            FontMetrics { id: titleMetrics; font: title.font }
            Label {
                id: title
                Layout.fillWidth: true
                text: card.l10n.guestUnlockTitle
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.serifFont(18, 500)
                color: Theme.ink
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        Label {
            Layout.fillWidth: true
            text: card.l10n.guestUnlockIntro
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13)
            color: Theme.inkMuted
        }

        Repeater {
            model: GuestPerks {}
            delegate: RowLayout {
                required property string glyph
                required property string textKey
                Layout.fillWidth: true
                spacing: 8
                TavroIcon { name: parent.glyph; size: 16; color: Theme.accentInk }
                Label {
                    Layout.fillWidth: true
                    text: card.l10n[parent.textKey]
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(13)
                    color: Theme.ink
                }
            }
        }

        PrimaryButton {
            objectName: "carte-debloquer-inscription"
            Layout.fillWidth: true
            Layout.topMargin: 4
            implicitHeight: 40
            text: card.l10n.guestCreateFreeAccount
            onClicked: card.createAccount()
        }

        OutlinedButton {
            objectName: "carte-debloquer-connexion"
            Layout.fillWidth: true
            implicitHeight: 40
            text: card.l10n.signIn
            onClicked: card.logIn()
        }
    }
}
