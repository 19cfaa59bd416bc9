import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Usage

// One invoice: its title, the date and status in the status's colour, the
// amount in tabular figures and, when it has an address, the arrow.
AbstractButton {
    id: row

    property string titleText
    property string subtitleText
    /// ChipTone: 1 success, 3 danger, else muted.
    property int subtitleTone: 0
    property string amountText
    property bool linked: false
    property bool divider: false

    Layout.fillWidth: true
    implicitHeight: Math.max(56, content.implicitHeight + 24)
    enabled: linked
    focusPolicy: linked ? Qt.StrongFocus : Qt.NoFocus
    hoverEnabled: linked
    Accessible.role: linked ? Accessible.Link : Accessible.StaticText
    Accessible.name: titleText + ", " + subtitleText + ", " + amountText
    Keys.onReturnPressed: if (row.linked) row.clicked()
    Keys.onEnterPressed: if (row.linked) row.clicked()

    background: Rectangle {
        radius: 14
        color: row.linked && row.hovered ? Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.04) : "transparent"
        Rectangle {
            visible: row.divider
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            height: 1
            color: Theme.line
        }
    }

    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12

    contentItem: RowLayout {
        id: content
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.titleText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14.5, 500)
                color: Theme.ink
                Accessible.ignored: true
            }
            Text {
                Layout.fillWidth: true
                text: row.subtitleText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5)
                color: row.subtitleTone === 3 ? Theme.danger : row.subtitleTone === 1 ? Theme.success : Theme.inkMuted
                Accessible.ignored: true
            }
        }
        Text {
            objectName: "montant"
            text: row.amountText
            textFormat: Text.PlainText
            font.family: Theme.uiFont(13).family
            font.pixelSize: 14
            color: Theme.ink
            Accessible.ignored: true
        }
        TavroIcon {
            visible: row.linked
            name: "up"
            rotation: 45
            size: 16
            color: Theme.inkMuted
        }
    }

    FocusRing {}
}
