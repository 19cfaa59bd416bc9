import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.Projects

// The projects list page: the conversation list's projects as cards in one or two
// columns, the empty pitch, or the load's error with a retry.
Rectangle {
    id: page
    objectName: "page-projects"

    property ConversationListController conversations: null
    property bool guest: false
    property var pages: null

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property alias controller: list

    color: Theme.background

    ProjectListController {
        id: list
        conversations: page.conversations
        guest: page.guest
    }

    // Creating: the form, then the new project's page over this one.
    function create() {
        const form = page.pages.pushForm(null)
        form.savedWith.connect(function(formController) {
            const id = list.adoptCreated(formController)
            page.pages.pop()
            if (id !== "") page.pages.pushProject(id)
        })
    }

    Component.onCompleted: Qt.callLater(list.opened)

    ProjectPageHeader {
        id: header
        anchors.top: parent.top
        width: parent.width
        title: page.l10n.projectsTitle
        onBack: page.pages.back()
        ProjectFilledButton {
            objectName: "projet-nouveau"
            visible: list.allowed
            glyph: "plus"
            text: page.l10n.projectNew
            onClicked: page.create()
        }
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        BusyIndicator {
            anchors.centerIn: parent
            width: 28
            height: 28
            visible: list.body === ProjectListController.Progress
            running: visible
        }

        ColumnLayout {
            objectName: "projets-erreur"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 460)
            visible: list.body === ProjectListController.Error
            spacing: 8
            Text {
                Layout.fillWidth: true
                text: list.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Theme.uiFont(14)
                color: Theme.danger
            }
            TextButton {
                objectName: "projets-reessayer"
                Layout.alignment: Qt.AlignHCenter
                text: page.l10n.retry
                onClicked: list.reload()
            }
        }

        ProjectsPitch {
            anchors.fill: parent
            visible: list.body === ProjectListController.Empty
            allowed: list.allowed
            onCreate: page.create()
        }

        Flickable {
            id: scroller
            objectName: "grille-projets"
            anchors.fill: parent
            visible: list.body === ProjectListController.Grid
            contentWidth: width
            contentHeight: Math.max(height + 1, grid.implicitHeight + 48)
            clip: true
            ScrollBar.vertical: ScrollBar { }
            onDragEnded: if (contentY < -64) list.reload()

            GridLayout {
                id: grid
                readonly property real available: Math.min(scroller.width - 32, 980)
                readonly property int count: list.columnsFor(scroller.width)
                objectName: "grille-colonnes-" + count
                x: (scroller.width - available) / 2
                y: 16
                width: available
                columns: count
                columnSpacing: 12
                rowSpacing: 12

                Repeater {
                    model: list.cards
                    ProjectCard {
                        required property string projectId
                        required property string name
                        required property string description
                        required property string footer
                        required property bool shared
                        objectName: "projet-" + projectId
                        cardName: name
                        cardDescription: description
                        cardFooter: footer
                        cardShared: shared
                        Layout.preferredWidth: (grid.available - grid.columnSpacing * (grid.count - 1)) / grid.count
                        Layout.fillHeight: true
                        onClicked: page.pages.pushProject(projectId)
                    }
                }
            }
        }
    }
}
