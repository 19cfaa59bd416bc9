import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Settings
import Tavro.Updates

// The list of sections: the person's header, the cards of rows, the guest's
// note, the updates card and the legal footer. Compact (the list alone): rows
// carry a chevron and none is marked.
Flickable {
    id: list

    property SettingsController controller
    /// The section marked as shown beside the list ("" for none).
    property string selected
    property bool compact: false
    /// Keeps the scroll bar's ends this far from the view's bottom (the
    /// dialog's rounded corner).
    property real barInset: 0
    signal chosen(string key)

    readonly property AppLocalizations l10n: L10n.l10n

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 32
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { bottomInset: list.barInset; bottomPadding: padding + list.barInset }
    FocusInView { flickable: list }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 12

        SettingsCard {
            objectName: "entete-compte"
            padding: 14
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                AccountPanelAvatar {
                    size: 40
                    guest: list.controller.headerGuest
                    initial: list.controller.headerInitial
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        objectName: "entete-nom"
                        Layout.fillWidth: true
                        text: list.controller.headerName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.uiFont(15, 600)
                        color: Theme.ink
                    }
                    Text {
                        objectName: "entete-ligne"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: list.controller.headerLine
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.uiFont(12.5)
                        color: Theme.inkMuted
                    }
                }
            }
        }

        Repeater {
            model: list.controller.cards
            delegate: SettingsCard {
                id: card
                required property var modelData
                visible: rows.count > 0
                Repeater {
                    id: rows
                    model: card.modelData
                    delegate: SettingsRow {
                        readonly property string key: model.key
                        objectName: "section-" + key
                        glyph: model.icon
                        title: model.title
                        value: model.value
                        divider: model.index > 0
                        selected: !list.compact && list.selected === key
                        chevron: list.compact
                        onClicked: list.chosen(key)
                    }
                }
            }
        }

        Text {
            objectName: "note-invite"
            Layout.fillWidth: true
            visible: list.controller.guestNote
            text: list.l10n.guestSettingsNote
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(12.5)
            color: Theme.inkMuted
        }

        UpdatesCard {}

        SettingsLegalFooter {
            controller: list.controller
        }
    }
}
