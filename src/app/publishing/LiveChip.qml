import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Publishing

// The chip of a creation that is online: the dot and "Live", and in the
// largest size the address; tapping it opens the publication sheet.
AbstractButton {
    id: chip
    objectName: "en-ligne"

    property bool dotOnly: false
    property string address
    property bool showAddress: false
    property string tip

    implicitHeight: 36
    leftPadding: dotOnly ? 14 : 12
    rightPadding: leftPadding
    Accessible.name: L10n.l10n.publishLive
    PlainToolTip {
        visible: chip.hovered
        text: chip.tip
    }

    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(Theme.success.r, Theme.success.g, Theme.success.b, chip.pressed ? 0.18 : 0.1)
        border.color: Qt.rgba(Theme.success.r, Theme.success.g, Theme.success.b, 0.35)
    }
    contentItem: RowLayout {
        spacing: 8
        LiveDot { diameter: 8 }
        Text {
            visible: !chip.dotOnly
            text: L10n.l10n.publishLive
            textFormat: Text.PlainText
            font: Theme.uiFont(13, 600)
            color: Theme.success
        }
        Rectangle {
            visible: !chip.dotOnly && chip.showAddress && chip.address !== ""
            Layout.preferredWidth: 1
            Layout.preferredHeight: 16
            color: Qt.rgba(Theme.success.r, Theme.success.g, Theme.success.b, 0.35)
        }
        Text {
            visible: !chip.dotOnly && chip.showAddress && chip.address !== ""
            Layout.maximumWidth: 200
            text: chip.address
            textFormat: Text.PlainText
            font: Theme.monoFont(12)
            color: Theme.ink
            elide: Text.ElideRight
            LayoutMirroring.enabled: false
            horizontalAlignment: Text.AlignLeft
        }
    }
}
