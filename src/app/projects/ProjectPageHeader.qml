import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Projects

// The app bar of the projects pages: back, an optional glyph, the title on
// one line, then the page's own actions (its children).
Rectangle {
    id: bar

    property string title
    property string glyph
    property bool closeGlyph: false
    default property alias actions: actionRow.data
    signal back()

    readonly property AppLocalizations l10n: L10n.l10n

    implicitHeight: 60
    color: Theme.background

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 16
        spacing: 8
        ToolButton {
            objectName: "retourPage"
            Accessible.name: bar.closeGlyph ? bar.l10n.cancel : bar.l10n.back
            onClicked: bar.back()
            TavroIcon {
                anchors.centerIn: parent
                name: bar.closeGlyph ? "close" : "back"
                size: 22
                color: Theme.ink
                rightToLeft: bar.LayoutMirroring.enabled
            }
        }
        TavroIcon {
            visible: bar.glyph !== ""
            name: bar.glyph
            size: 20
            color: Theme.inkMuted
        }
        Label {
            objectName: "titrePage"
            Layout.fillWidth: true
            Layout.minimumWidth: 40
            text: bar.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(18, 600)
            color: Theme.ink
            Accessible.role: Accessible.Heading
        }
        RowLayout {
            id: actionRow
            spacing: 8
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.line
    }
}
