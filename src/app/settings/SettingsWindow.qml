import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// The settings window over the main window: a 900-wide dialog over a dimmed
// window from 1000 × 560, else a page over the whole window; the form follows
// the main window while it is resized. Inside, the section list beside the
// chosen section's page from 840 wide, else the list alone whose rows open
// each section as a page. It leaves as soon as the session it was opened for
// ends or changes.
Item {
    id: root
    objectName: "parametres"

    property ChatController chat: null
    property SessionController session: null
    /// The section the caller asked for ("" for none).
    property string asked
    /// The dialog form; else the page form.
    readonly property bool dialog: settingsState.opensAsDialog(root.width, root.height)
    /// Closes the window (and the dialogs above it).
    signal closed()
    /// A guest asked for the sign-in screen.
    signal accountRequested()

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property alias state: settingsState
    readonly property bool twoPanes: settingsState.twoPanes(frame.width)

    anchors.fill: parent
    z: 9
    focus: true
    LayoutMirroring.enabled: TavroApp.rightToLeft
    LayoutMirroring.childrenInherit: true
    Keys.onEscapePressed: root.back()

    /// Back from a section page to the list, else closes the window.
    function back() {
        if (!root.twoPanes && stack.depth > 1) stack.pop()
        else root.closed()
    }
    /// Moves the person to another section (a page's own link).
    // The page pushed in the list-alone layout is chosen as well, so that a
    // wider window shows the same section beside the list.
    function goToSection(key) {
        settingsState.choose(key)
        if (!root.twoPanes) stack.replace(stack.currentItem, sectionPage, { section: key })
    }
    function openSection(key) {
        settingsState.choose(key)
        if (!root.twoPanes) stack.push(sectionPage, { section: key })
    }
    function pushInitialPage() {
        if (root.twoPanes || !settingsState.signedIn) return
        const key = settingsState.takeInitialPage()
        // After the current frame, and only while the window is there.
        if (key !== "") Qt.callLater(() => { if (root.visible) root.openSection(key) })
    }
    onTwoPanesChanged: pushInitialPage()

    SettingsController {
        id: settingsState
        session: root.session
        chat: root.chat
        asked: root.asked
        onLeaveRequested: root.closed()
    }

    Component.onCompleted: {
        settingsState.start()
        root.forceActiveFocus()
        pushInitialPage()
    }

    Rectangle {
        anchors.fill: parent
        visible: root.dialog
        color: Theme.scrim
        MouseArea {
            anchors.fill: parent
            onClicked: root.closed()
        }
    }

    Rectangle {
        id: frame
        objectName: root.dialog ? "fenetre-parametres" : "page-parametres"
        anchors.centerIn: parent
        width: root.dialog ? 900 : root.width
        height: root.dialog ? settingsState.dialogHeight(root.height) : root.height
        radius: root.dialog ? 20 : 0
        color: Theme.background
        clip: true

        // Clicks inside the dialog stay there.
        MouseArea { anchors.fill: parent }

        // Two panes; made only while they show, so each key names one item.
        Loader {
            anchors.fill: parent
            active: settingsState.signedIn && root.twoPanes
            sourceComponent: twoPaneLayout
        }

        StackView {
            id: stack
            objectName: "pile-parametres"
            anchors.fill: parent
            visible: settingsState.signedIn && !root.twoPanes
            initialItem: ColumnLayout {
                spacing: 0
                SettingsHeaderBar {
                    title: root.l10n.settingsTitle
                    backShown: true
                    onBack: root.back()
                }
                SettingsSectionList {
                    objectName: "liste-sections-seule"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    controller: settingsState
                    selected: ""
                    compact: true
                    onChosen: (key) => root.openSection(key)
                }
            }
        }
    }

    Component {
        id: sectionPage
        SettingsSectionPage {
            host: root
        }
    }

    Component {
        id: twoPaneLayout
        ColumnLayout {
            spacing: 0
            SettingsHeaderBar {
                title: root.l10n.settingsTitle
                serif: root.dialog
                backShown: !root.dialog
                closeShown: root.dialog
                onBack: root.back()
                onClose: root.closed()
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0
                SettingsSectionList {
                    objectName: "liste-sections"
                    Layout.preferredWidth: settingsState.listWidth(root.dialog)
                    Layout.fillHeight: true
                    controller: settingsState
                    selected: settingsState.selected
                    compact: false
                    onChosen: (key) => settingsState.choose(key)
                }
                Rectangle {
                    Layout.preferredWidth: 1
                    Layout.fillHeight: true
                    color: Theme.line
                }
                SettingsSectionScroll {
                    objectName: "volet-section"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    host: root
                    section: settingsState.selected
                    showTitle: true
                }
            }
        }
    }
}
