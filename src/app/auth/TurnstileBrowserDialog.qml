import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Auth
import Tavro.Core

// The human check's dialog: shown while the prompt's check runs in the
// browser; Cancel or the dialog going away ends the check with nothing.
Popup {
    id: dialog
    objectName: "verification-navigateur"
    Overlay.modal: Scrim {}

    property TurnstilePrompt prompt: null

    readonly property AppLocalizations l10n: L10n.l10n

    parent: Overlay.overlay
    modal: true
    closePolicy: Popup.NoAutoClose
    visible: prompt !== null && prompt.active
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? Math.max(24, (parent.height - height) / 2) : 24
    width: parent ? Math.min(400, parent.width - 32) : 400
    leftPadding: 22
    rightPadding: 22
    topPadding: 22
    bottomPadding: 10

    onClosed: if (prompt) prompt.cancel()
    Component.onDestruction: if (prompt) prompt.cancel()

    background: Rectangle {
        color: Theme.surface
        radius: 20
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            Rectangle {
                implicitWidth: 36
                implicitHeight: 36
                radius: 11
                color: Theme.accentSoft
                TavroIcon {
                    anchors.centerIn: parent
                    name: "lock"
                    size: 18
                    color: Theme.accentInk
                }
            }
            Text {
                Layout.fillWidth: true
                text: dialog.l10n.turnstileBrowserTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(17, 600)
                color: Theme.ink
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 10
            text: dialog.l10n.turnstileBrowserBody
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(14)
            lineHeight: 1.45
            color: Theme.inkMuted
            Accessible.name: text
        }
        // An indeterminate bar: accent sliding over the line colour.
        Rectangle {
            id: track
            Layout.fillWidth: true
            Layout.topMargin: 16
            implicitHeight: 3
            radius: 2
            color: Theme.line
            clip: true
            Accessible.role: Accessible.ProgressBar
            Accessible.name: dialog.l10n.turnstileBrowserTitle
            Rectangle {
                id: runner
                width: track.width * 0.35
                height: track.height
                radius: 2
                color: Theme.accent
                NumberAnimation on x {
                    from: -runner.width
                    to: track.width
                    duration: 1200
                    loops: Animation.Infinite
                    running: dialog.visible
                }
            }
        }
        Flow {
            Layout.fillWidth: true
            Layout.topMargin: 8
            // Aligned to the end: mirroring turns it around under right to left.
            layoutDirection: Qt.RightToLeft
            spacing: 4
            TextButton {
                objectName: "annuler-verification"
                text: dialog.l10n.cancel
                onClicked: dialog.prompt.cancel()
            }
            TextButton {
                objectName: "rouvrir-verification"
                text: dialog.l10n.turnstileBrowserReopen
                onClicked: dialog.prompt.reopen()
            }
        }
    }
}
