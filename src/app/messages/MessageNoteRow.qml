import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Messages

// Why a reply stopped or failed: an information glyph and the text, in the
// error colour for a warning; "Try again" after it when offered.
Row {
    id: row
    objectName: "note"

    property string text
    property bool warning: true
    property bool retryOffered: false
    signal retry()

    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    TavroIcon {
        name: "info"
        size: 15
        color: row.warning ? Theme.danger : Theme.inkMuted
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        width: Math.min(implicitWidth, row.width - 23 - (retry.visible ? retry.width + 8 : 0))
        text: row.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.uiFont(13.5)
        color: row.warning ? Theme.danger : Theme.inkMuted
        anchors.verticalCenter: parent.verticalCenter
    }
    TextButton {
        id: retry
        objectName: "note-reessayer"
        visible: row.retryOffered
        text: L10n.l10n.retry
        textColor: Theme.accent
        onClicked: row.retry()
        anchors.verticalCenter: parent.verticalCenter
    }
}
