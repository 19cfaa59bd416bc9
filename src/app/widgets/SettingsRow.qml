import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core

// A row of a settings card: an icon box, the title and its subtitle, a value,
// an optional trailing item and a chevron. Inert without `tappable`.
AbstractButton {
    id: row

    property string glyph
    property string title
    property string subtitle
    property string value
    property bool selected: false
    property bool chevron: false
    property bool divider: false
    property bool danger: false
    property bool tappable: true
    default property alias trailing: trailingRow.data

    Layout.fillWidth: true
    implicitHeight: Math.max(56, content.implicitHeight + 24)
    focusPolicy: Qt.StrongFocus
    // A row that stops reacting while it has the keyboard (the update check
    // running, an export under way) hands it on first: a focused item keeps
    // its place in the Tab chain otherwise.
    onTappableChanged: {
        if (!tappable) KeyboardFocus.handOn(row)
        focusPolicy = tappable ? Qt.StrongFocus : Qt.NoFocus
    }
    Component.onCompleted: if (!tappable) focusPolicy = Qt.NoFocus
    hoverEnabled: tappable
    Accessible.role: tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: row.subtitle !== "" ? row.title + ", " + row.subtitle : row.title
    Accessible.description: row.value
    Accessible.selected: row.selected
    Keys.onReturnPressed: if (row.tappable) row.clicked()
    Keys.onEnterPressed: if (row.tappable) row.clicked()

    background: Rectangle {
        radius: 14
        color: row.selected ? Theme.accentSoft
                            : row.tappable && row.hovered ? Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.04) : "transparent"
        Behavior on color { ColorAnimation { duration: 200 } }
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

    leftPadding: 14
    rightPadding: 14
    topPadding: 12
    bottomPadding: 12

    contentItem: RowLayout {
        id: content
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            radius: 9
            color: row.danger ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.12) : Theme.accentSoft
            TavroIcon {
                anchors.centerIn: parent
                name: row.glyph
                size: 18
                color: row.danger ? Theme.danger : Theme.accentInk
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            // Not the texts' own width: a wrapping subtitle would loop the layout.
            Layout.preferredWidth: 1
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                // Long titles (German, French) wrap rather than lose their end.
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14.5, 500)
                color: row.danger ? Theme.danger : Theme.ink
                Accessible.ignored: true
            }
            Text {
                Layout.fillWidth: true
                visible: row.subtitle !== ""
                text: row.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5)
                color: Theme.inkMuted
                Accessible.ignored: true
            }
        }
        Text {
            objectName: "valeur"
            visible: row.value !== ""
            Layout.maximumWidth: Math.ceil(implicitWidth)
            text: row.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.uiFont(13)
            color: Theme.inkMuted
            Accessible.ignored: true
        }
        Row {
            id: trailingRow
            visible: children.length > 0
        }
        TavroIcon {
            visible: row.chevron && row.tappable
            name: "chevronRight"
            size: 18
            color: Theme.inkMuted
        }
    }

    FocusRing {}
}
