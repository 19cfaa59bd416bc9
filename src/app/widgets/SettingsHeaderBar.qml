import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core

// The bar over the settings window or a section page: a back button (page
// forms), the title, and a close button (the dialog).
Item {
    id: bar

    property string title
    property bool backShown: false
    property bool closeShown: false
    property bool serif: false
    signal back()
    signal close()

    readonly property AppLocalizations l10n: L10n.l10n

    Layout.fillWidth: true
    implicitHeight: 60

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: bar.backShown ? 10 : 24
        anchors.rightMargin: 12
        spacing: 8

        ToolButton {
            objectName: "retour-parametres"
            visible: bar.backShown
            Accessible.name: bar.l10n.back
            onClicked: bar.back()
            TavroIcon { anchors.centerIn: parent; name: "back"; size: 22; color: Theme.ink }
            PlainToolTip { visible: parent.hovered; text: bar.l10n.back }
            FocusRing {}
        }
        Text {
            Layout.fillWidth: true
            text: bar.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font: bar.serif ? Theme.serifFont(22, 500) : Theme.uiFont(18, 600)
            color: Theme.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        ToolButton {
            objectName: "fermer-parametres"
            visible: bar.closeShown
            Accessible.name: bar.l10n.close
            onClicked: bar.close()
            TavroIcon { anchors.centerIn: parent; name: "close"; size: 20; color: Theme.ink }
            PlainToolTip { visible: parent.hovered; text: bar.l10n.close }
            FocusRing {}
        }
    }
}
