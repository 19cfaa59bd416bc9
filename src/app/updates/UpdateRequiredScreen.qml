import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Updates

// The whole window while an update is required: only the update can be
// started from here, and it cannot be closed.
Item {
    id: screen
    objectName: "mise-a-jour-requise"

    property UpdateController controller: null
    readonly property bool working: controller !== null && controller.working
    readonly property bool reload: controller !== null && controller.reloadRoute

    LayoutMirroring.enabled: TavroApp.rightToLeft
    LayoutMirroring.childrenInherit: true
    /// Gives the keys to the update button (the gate calls it as the screen shows).
    function takeFocus() { install.forceActiveFocus() }

    Keys.onEscapePressed: (event) => event.accepted = true
    Keys.onBackPressed: (event) => event.accepted = true

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: Math.max(height, column.implicitHeight + 64)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(440, flick.width - 48)
            x: (flick.width - width) / 2
            y: Math.max(32, (flick.height - implicitHeight) / 2)
            spacing: 16

            TavroMark {
                Layout.alignment: Qt.AlignHCenter
                size: 64
            }
            Text {
                objectName: "mise-a-jour-requise-titre"
                Layout.fillWidth: true
                text: L10n.l10n.updateRequiredTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Theme.displayFont(28)
                color: Theme.ink
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                objectName: "mise-a-jour-requise-texte"
                Layout.fillWidth: true
                text: screen.controller ? screen.controller.requiredBody : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Theme.uiFont(15)
                color: Theme.ink
            }
            Text {
                objectName: "mise-a-jour-requise-message"
                Layout.fillWidth: true
                visible: text !== ""
                text: screen.controller ? screen.controller.requiredMessage : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Theme.uiFont(14)
                color: Theme.inkMuted
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                visible: !screen.reload
                Text {
                    objectName: "mise-a-jour-requise-installee"
                    Layout.fillWidth: true
                    text: screen.controller ? screen.controller.installedVersionLine : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.uiFont(12.5)
                    color: Theme.inkMuted
                }
                Text {
                    objectName: "mise-a-jour-requise-nouvelle"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: screen.controller ? screen.controller.newVersionLine : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.uiFont(12.5)
                    color: Theme.inkMuted
                }
            }
            UpdateNotesCard {
                visible: notes !== ""
                notes: screen.controller ? screen.controller.notes : ""
                maxHeight: 220
            }
            PrimaryButton {
                id: install
                objectName: "mise-a-jour-requise-bouton"
                Layout.fillWidth: true
                focus: true
                enabled: !screen.working
                loading: false
                text: screen.working ? L10n.l10n.updateInProgress
                                     : screen.controller ? screen.controller.mainButtonText : ""
                onClicked: screen.controller.startUpdate()
                // The only stop: Tab keeps the focus here, now shown by its ring.
                Keys.onTabPressed: (event) => install.showKeyboardFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: (event) => install.showKeyboardFocus(Qt.BacktabFocusReason)
                function showKeyboardFocus(reason) {
                    install.forceActiveFocus(reason)
                    install.focusReason = reason
                }
                BusyIndicator {
                    visible: screen.working
                    running: visible
                    width: 20
                    height: 20
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                }
            }
            Rectangle {
                objectName: "mise-a-jour-requise-progression"
                Layout.fillWidth: true
                visible: screen.working && screen.controller.desktopRoute
                         && screen.controller.progress >= 0
                height: 4
                radius: 2
                color: Theme.accentSoft
                Rectangle {
                    height: parent.height
                    radius: 2
                    width: parent.width * Math.max(0, Math.min(1, screen.controller ? screen.controller.progress : 0))
                    color: Theme.accent
                }
            }
            Text {
                objectName: "mise-a-jour-requise-ouverte"
                Layout.fillWidth: true
                visible: screen.controller !== null && screen.controller.opened
                         && !screen.controller.downloadRoute
                text: L10n.l10n.updateOpenedHint
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Theme.uiFont(13)
                color: Theme.inkMuted
            }
            Text {
                objectName: "mise-a-jour-requise-echec"
                Layout.fillWidth: true
                visible: screen.controller !== null && screen.controller.failed
                text: L10n.l10n.updateFailed
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Theme.uiFont(13)
                color: Theme.danger
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
        }
    }
}
