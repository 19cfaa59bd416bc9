import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Publishing

// The site-name field: the name, then "." and the domain, always left to
// right; its status line, and a suggestion chip after a refusal.
Column {
    id: field

    property SiteNameController names
    property string domain
    property bool readOnly: false
    property bool focusAtOnce: false
    signal submitted()

    spacing: 8

    function syncFromController() {
        if (!names) return
        input.text = names.text
        input.cursorPosition = names.cursor
    }
    onNamesChanged: syncFromController()
    Component.onCompleted: {
        syncFromController()
        if (focusAtOnce) input.forceActiveFocus()
    }

    Connections {
        target: field.names
        function onTextReplaced() { field.syncFromController() }
    }

    Rectangle {
        id: frame
        objectName: "champ-nom-site"
        width: parent.width
        height: 48
        radius: 12
        color: Theme.surfaceMuted
        readonly property bool refused: field.names && field.names.refused
        readonly property bool available: field.names && field.names.status === SiteNameController.Available
        border.width: refused || available || input.activeFocus ? 1.5 : 1
        border.color: refused ? Theme.danger : available ? Theme.success : input.activeFocus ? Theme.accent : Theme.line
        Behavior on border.color { ColorAnimation { duration: 160 } }

        MouseArea {
            anchors.fill: parent
            onClicked: input.forceActiveFocus()
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 0
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            TavroIcon { name: "globe"; size: 16; color: Theme.inkMuted }
            Item { Layout.preferredWidth: 8 }
            TextInput {
                id: input
                objectName: "nom-site"
                Layout.minimumWidth: 64
                Layout.preferredWidth: Math.max(64, contentWidth + 2)
                Layout.maximumWidth: frame.width - domainLabel.implicitWidth - 60
                clip: true
                font: Theme.monoFont(15)
                color: Theme.ink
                selectionColor: Theme.accentSoft
                readOnly: field.readOnly
                horizontalAlignment: TextInput.AlignLeft
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                Accessible.role: Accessible.EditableText
                Accessible.name: L10n.l10n.publishNameLabel
                onTextEdited: {
                    if (!field.names) return
                    field.names.edit(text, cursorPosition, inputMethodComposing)
                    if (text !== field.names.text) {
                        text = field.names.text
                        cursorPosition = field.names.cursor
                    }
                }
                onAccepted: field.submitted()
                Text {
                    visible: input.text.length === 0
                    text: L10n.l10n.publishNameHint
                    textFormat: Text.PlainText
                    font: input.font
                    color: Theme.inkMuted
                    opacity: 0.6
                }
            }
            Text {
                id: domainLabel
                Layout.fillWidth: true
                text: "." + field.domain
                textFormat: Text.PlainText
                font: Theme.monoFont(15)
                color: Theme.inkMuted
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
        }
    }

    SiteNameStatusLine {
        names: field.names
    }

    Row {
        visible: field.names && field.names.refused && field.names.suggestion !== ""
        spacing: 8
        LayoutMirroring.enabled: false
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.l10n.publishNameTry
            textFormat: Text.PlainText
            font: Theme.uiFont(13)
            color: Theme.inkMuted
        }
        Button {
            objectName: "suggestion-nom"
            enabled: !field.readOnly
            flat: true
            text: field.names ? field.names.suggestion : ""
            Accessible.name: L10n.l10n.publishNameTry + " " + text
            onClicked: field.names.useSuggestion()
            contentItem: Row {
                spacing: 6
                TavroIcon { name: "sparkle"; size: 14; color: Theme.accent; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: field.names ? field.names.suggestion : ""
                    textFormat: Text.PlainText
                    font: Theme.monoFont(13)
                    color: Theme.accentInk
                }
            }
            background: Rectangle { radius: 14; color: Theme.accentSoft }
        }
    }
}
