import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core

// Shown to a guest instead of a page: the sparkle, the page's message, and
// the ways to create an account or sign in.
Rectangle {
    id: upsell
    objectName: "invitation-invite"

    property string message
    /// Opens the sign-in screen.
    signal accountRequested()

    readonly property AppLocalizations l10n: L10n.l10n

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 40
    radius: 16
    color: Theme.accentSoft
    border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.3)

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        spacing: 12

        TavroIcon {
            name: "sparkle"
            size: 26
            color: Theme.accentInk
        }
        Text {
            Layout.fillWidth: true
            text: upsell.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(14.5)
            color: Theme.ink
        }
        RowLayout {
            spacing: 8
            PrimaryButton {
                objectName: "invite-creer-compte"
                implicitHeight: 42
                leftPadding: 18
                rightPadding: 18
                text: upsell.l10n.guestCreateFreeAccount
                onClicked: upsell.accountRequested()
            }
            TextButton {
                objectName: "invite-connexion"
                text: upsell.l10n.signIn
                onClicked: upsell.accountRequested()
            }
        }
    }
}
