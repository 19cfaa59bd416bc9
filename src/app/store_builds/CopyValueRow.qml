import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// A labelled value to paste into a console, with a copy button. Codes and
// identifiers (monospace) stay left to right in every language.
Rectangle {
    id: row
    property string label
    property string value
    property bool monospace: false
    readonly property AppLocalizations l10n: L10n.l10n

    width: parent ? parent.width : implicitWidth
    implicitHeight: layout.implicitHeight + 20
    radius: 10
    color: Theme.surfaceMuted

    RowLayout {
        id: layout
        x: 12; y: 10
        width: row.width - 24
        spacing: 8
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.label
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12)
                color: Theme.inkMuted
            }
            TextEdit {
                objectName: "valeur"
                Layout.fillWidth: true
                readOnly: true
                selectByMouse: true
                // A code reads left to right whatever the language around it.
                text: row.monospace ? BuildViews.leftToRight(row.value) : row.value
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.WrapAnywhere
                font: row.monospace ? Theme.monoFont(13) : Theme.uiFont(14)
                color: Theme.accentInk
                horizontalAlignment: TextEdit.AlignLeft
                Accessible.name: row.label
            }
        }
        ToolButton {
            objectName: "copier"
            Accessible.name: row.l10n.copyLabel
            onClicked: BuildViews.copyValue(row.value)
            TavroIcon { anchors.centerIn: parent; name: "copy"; size: 18; color: Theme.inkMuted }
            PlainToolTip { visible: parent.hovered; text: row.l10n.copyLabel }
        }
    }
}
