import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Guest

// The nudge above the composer when only a few free messages are left: a
// sparkle, how many are left, why an account helps, and a sign-up button.
Rectangle {
    id: nudge
    objectName: "rappel-invite"

    /// The free messages left, 1 to 3.
    property int questionsLeft: 0
    signal accountRequested()

    readonly property AppLocalizations l10n: L10n.l10n

    implicitHeight: content.implicitHeight + 20
    radius: 14
    color: Theme.accentSoft
    border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.22)
    Accessible.role: Accessible.AlertMessage
    Accessible.name: title.text

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 10
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 10

        TavroIcon {
            Layout.alignment: Qt.AlignVCenter
            name: "sparkle"
            size: 20
            color: Theme.warm
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Label {
                id: title
                objectName: "rappel-invite-titre"
                Layout.fillWidth: true
                text: nudge.l10n.guestNudgeTitle(nudge.questionsLeft)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14, 600)
                color: Theme.ink
            }
            Label {
                Layout.fillWidth: true
                text: nudge.l10n.guestNudgeDetail
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5)
                color: Theme.inkMuted
            }
        }

        PrimaryButton {
            implicitHeight: 40
            leftPadding: 18
            rightPadding: 18
            objectName: "rappel-invite-inscription"
            Layout.alignment: Qt.AlignVCenter
            text: nudge.l10n.guestSignUpShort
            onClicked: nudge.accountRequested()
        }
    }
}
