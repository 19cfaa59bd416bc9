import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.StoreBuilds

// A labelled value to paste into a console, with a copy button. Codes and
// identifiers (monospace) stay left to right in every language.
Rectangle {
    id: row
    property string label
    property string value
    property bool monospace: false
    readonly property AppLocalizations l10n: L10n.l10n

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(texts.implicitHeight, copy.implicitHeight) + 20
    radius: 10
    color: Theme.surfaceMuted

    // Anchored rather than laid out: a wrapping TextEdit in a row layout
    // keeps changing the layout's size while it is placed.
    Column {
        id: texts
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.right: copy.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: row.label
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            font: Theme.uiFont(12)
            color: Theme.inkMuted
        }
        TextEdit {
            objectName: "valeur"
            width: parent.width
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
        id: copy
        objectName: "copier"
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        Accessible.name: row.l10n.copyLabel
        onClicked: BuildViews.copyValue(row.value)
        TavroIcon { anchors.centerIn: parent; name: "copy"; size: 18; color: Theme.inkMuted }
        PlainToolTip { visible: parent.hovered; text: row.l10n.copyLabel }
    }
}
