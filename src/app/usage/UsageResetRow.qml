import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Usage

// One offered reset: the retry glyph, the title, why it was granted, until
// when it is valid, and the button that spends it (a spinner while it does).
Item {
    id: row

    property string resetKey
    property string reasonText
    property string expiresText
    property bool dividerShown: false
    /// This reset is being spent.
    property bool spinning: false
    /// A reset is being spent: every button is disabled.
    property bool busy: false
    signal useRequested()

    readonly property AppLocalizations l10n: L10n.l10n

    implicitHeight: content.implicitHeight + 24

    Rectangle {
        visible: row.dividerShown
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        height: 1
        color: Theme.line
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            radius: 9
            color: Theme.accentSoft
            TavroIcon { anchors.centerIn: parent; name: "retry"; size: 18; color: Theme.accentInk }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.l10n.resetOffered
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14.5, 500)
                color: Theme.ink
            }
            Text {
                Layout.fillWidth: true
                visible: text !== ""
                text: row.reasonText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5)
                color: Theme.inkMuted
            }
            Text {
                Layout.fillWidth: true
                visible: text !== ""
                text: row.expiresText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12)
                color: Theme.inkMuted
            }
        }
        Item {
            Layout.preferredWidth: Math.max(useButton.implicitWidth, 32)
            Layout.preferredHeight: useButton.implicitHeight
            OutlinedButton {
                id: useButton
                objectName: "utiliser-" + row.resetKey
                anchors.centerIn: parent
                visible: !row.spinning
                enabled: !row.busy
                text: row.l10n.authDevCodeUse
                onClicked: row.useRequested()
            }
            SettingsButtonSpinner {
                objectName: "utiliser-en-cours-" + row.resetKey
                anchors.centerIn: parent
                visible: row.spinning
                tint: Theme.accent
            }
        }
    }
}
