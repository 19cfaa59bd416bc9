import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Projects

// The open conversation's project in the chat header: a folder glyph and the
// project's name; a tap asks to open the project page. Compact (narrow top bar):
// smaller and muted; else larger, in the accent colour.
AbstractButton {
    id: crumb
    objectName: "fil-projet"

    /// The open conversation's project, "" for none.
    property string project: ""
    property string projectName: ""
    property bool compact: false

    signal openRequested()

    readonly property AppLocalizations l10n: L10n.l10n

    visible: project !== ""
    hoverEnabled: true
    text: projectName
    Accessible.role: Accessible.Link
    Accessible.name: text
    PlainToolTip {
        visible: crumb.hovered
        text: crumb.l10n.projectOpen
    }
    onClicked: crumb.openRequested()

    contentItem: RowLayout {
        spacing: crumb.compact ? 4 : 6
        TavroIcon {
            name: "folder"
            size: crumb.compact ? 12 : 16
            color: crumb.compact ? Theme.inkMuted : Theme.accent
        }
        Text {
            Layout.fillWidth: true
            Layout.maximumWidth: crumb.compact ? 240 : 200
            text: crumb.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(crumb.compact ? 12 : 14, crumb.compact ? 400 : 500)
            color: crumb.compact ? Theme.inkMuted : Theme.accent
        }
    }
}
