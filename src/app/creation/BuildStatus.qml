import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.Creation

// The status of a reply's creation: "Creating your site… · 12s" with the
// tier, then the changed files, listed on demand; a written file's row
// opens it in the workspace.
ColumnLayout {
    id: root
    objectName: "etat-creation-" + messageKey

    property ChatController chat: null
    property string messageKey
    /// The reply's row, when the view stands in it.
    property MessageRow row: null
    readonly property alias state: view
    /// A file row asked for its file.
    signal openFile(string path)

    property bool expanded: false

    BuildStatusController {
        id: view
        chat: root.chat
        messageKey: root.messageKey
        row: root.row
    }

    visible: view.hasCreation
    spacing: 4
    Layout.maximumWidth: 560

    RowLayout {
        objectName: "ligne-etat"
        Layout.fillWidth: true
        spacing: 8
        Accessible.role: Accessible.StaticText
        Accessible.name: statusText.text

        Item {
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            BusyIndicator {
                anchors.centerIn: parent
                visible: view.writing
                running: visible
                width: 14
                height: 14
            }
            TavroIcon {
                anchors.centerIn: parent
                visible: !view.writing
                name: "sparkle"
                size: 14
                color: Theme.accent
            }
        }
        Label {
            id: statusText
            objectName: "texte-etat"
            text: view.statusLabel
            textFormat: Text.PlainText
            elide: Text.ElideRight
            Layout.fillWidth: true
            // Layouts round sizes to whole pixels: rounded down, the text would elide.
            Layout.maximumWidth: Math.ceil(implicitWidth)
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13, 600)
            color: Theme.ink
        }
        Rectangle { width: 3; height: 3; radius: 1.5; color: Theme.inkMuted; Layout.leftMargin: 7; Layout.rightMargin: 7 }
        Label {
            text: view.tierText
            textFormat: Text.PlainText
            font: Theme.uiFont(12.5)
            color: Theme.inkMuted
        }
        Item { Layout.fillWidth: true }
    }

    AbstractButton {
        id: toggle
        objectName: "liste-fichiers"
        visible: view.files.count > 0 || filesRepeater.count > 0
        Layout.leftMargin: 24
        Accessible.role: Accessible.Button
        Accessible.name: view.filesLabel
        onClicked: root.expanded = !root.expanded
        contentItem: RowLayout {
            spacing: 3
            Label {
                objectName: "texte-fichiers"
                text: view.filesLabel
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.uiFont(12.5)
                color: Theme.inkMuted
            }
            TavroIcon {
                name: "chevronRight"
                size: 14
                color: Theme.inkMuted
                rotation: root.expanded ? 90 : 0
                Behavior on rotation { NumberAnimation { duration: 150 } }
            }
        }
        FocusRing { }
    }

    Rectangle {
        id: box
        objectName: "fichiers-modifies"
        Layout.fillWidth: true
        Layout.topMargin: 2
        Layout.preferredHeight: root.expanded ? list.implicitHeight + 2 : 0
        visible: Layout.preferredHeight > 0
        clip: true
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: Theme.line
        Behavior on Layout.preferredHeight { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

        Column {
            id: list
            x: 1
            y: 1
            width: parent.width - 2
            Repeater {
                id: filesRepeater
                model: view.files
                delegate: AbstractButton {
                    id: fileRow
                    required property int index
                    required property string path
                    required property string kind
                    required property bool writing
                    required property string linesText
                    required property string badge
                    required property string glyph
                    required property string openLabel
                    readonly property bool deleted: kind === "deleted"

                    objectName: "fichier-modifie-" + path
                    width: list.width
                    height: 38
                    enabled: !deleted
                    Accessible.role: deleted ? Accessible.StaticText : Accessible.Button
                    Accessible.name: deleted ? path : openLabel
                    onClicked: root.openFile(path)
                    background: Rectangle {
                        color: fileRow.hovered && !fileRow.deleted ? Theme.surfaceMuted : "transparent"
                        Rectangle { visible: fileRow.index > 0; width: parent.width; height: 1; color: Theme.line }
                    }
                    contentItem: RowLayout {
                        spacing: 10
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        Item { Layout.preferredWidth: 2 }
                        TavroIcon {
                            name: fileRow.glyph
                            size: 17
                            color: fileRow.deleted ? Theme.inkMuted : Theme.accent
                        }
                        Label {
                            Layout.fillWidth: true
                            LayoutMirroring.enabled: false
                            horizontalAlignment: Text.AlignLeft
                            text: fileRow.path
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.monoFont(12.5)
                            color: fileRow.deleted ? Theme.inkMuted : Theme.ink
                            // A deletion is struck through.
                            Rectangle {
                                visible: fileRow.deleted
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.paintedWidth
                                height: 1
                                color: Theme.inkMuted
                            }
                        }
                        BusyIndicator {
                            visible: fileRow.writing
                            running: visible
                            Layout.preferredWidth: 12
                            Layout.preferredHeight: 12
                        }
                        Label {
                            visible: fileRow.writing
                            text: L10n.l10n.buildFileWriting
                            textFormat: Text.PlainText
                            font: Theme.uiFont(12)
                            color: Theme.inkMuted
                        }
                        Label {
                            visible: !fileRow.writing && fileRow.linesText !== ""
                            text: fileRow.linesText
                            textFormat: Text.PlainText
                            font: Theme.uiFont(12)
                            color: Theme.inkMuted
                        }
                        Rectangle {
                            visible: !fileRow.writing
                            implicitWidth: badgeLabel.implicitWidth + 12
                            implicitHeight: badgeLabel.implicitHeight + 4
                            radius: height / 2
                            readonly property color tone: fileRow.kind === "added" ? Theme.success
                                                        : fileRow.kind === "deleted" ? Theme.danger : Theme.accent
                            color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
                            Label {
                                id: badgeLabel
                                anchors.centerIn: parent
                                text: fileRow.badge
                                textFormat: Text.PlainText
                                font: Theme.uiFont(11, 600)
                                color: parent.tone
                            }
                        }
                        Item { Layout.preferredWidth: 2 }
                    }
                }
            }
        }
    }
}
