import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.Settings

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
    /// What the pages keep of the text typed and not saved, from one opening
    /// of the window to the next.
    property SettingsDrafts drafts: null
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
    /// Tab goes round the window's own controls, never on to the screen
    /// behind it (KeyboardFocus).
    readonly property bool tabFence: true
    /// The page of the section shown, beside the list or pushed over it. One
    /// item, made at its top for each section and moved between the forms as
    /// the window is resized, so that what it holds (typed text, a question
    /// it asks, where it was scrolled) survives the change.
    property Item sectionView: null
    /// A section's page is shown: pushed over the list alone, or, in two
    /// panes, chosen (or shown from the start), so a narrower window pushes it.
    property bool sectionOpen: false

    anchors.fill: parent
    z: 9
    focus: true
    LayoutMirroring.enabled: TavroApp.rightToLeft
    LayoutMirroring.childrenInherit: true
    Keys.onEscapePressed: {
        // A field holding typed text is left first, its text kept; the next
        // Escape goes back or closes.
        if (KeyboardFocus.holdsTypedText(root.Window.activeFocusItem)) root.forceActiveFocus()
        else root.back()
    }

    /// Back from a section page to the list, else closes the window.
    function back() {
        if (!root.twoPanes && stack.depth > 1) {
            root.sectionOpen = false
            root.sectionView = null
            stack.pop()
        } else {
            root.closed()
        }
    }
    /// Moves the person to another section (a page's own link).
    // The page pushed in the list-alone layout is chosen as well, so that a
    // wider window shows the same section beside the list.
    function goToSection(key) {
        settingsState.choose(key)
        if (!root.twoPanes) {
            root.sectionView = root.makeView(key)
            stack.replace(stack.currentItem, sectionPage, { section: key })
        }
    }
    function openSection(key) {
        root.sectionOpen = true
        settingsState.choose(key)
        if (!root.twoPanes) {
            root.sectionView = root.makeView(key)
            stack.push(sectionPage, { section: key })
        }
    }
    function pushInitialPage() {
        if (root.twoPanes || !settingsState.signedIn) return
        initialPush.key = settingsState.takeInitialPage()
        if (initialPush.key !== "") initialPush.start()
    }
    /// The launcher placed the window over the screen: it has its size, and
    /// so its first form.
    function opened() {
        if (root.twoPanes) root.arrange()
        else root.pushInitialPage()
        root.settled = true
    }

    // The section's page, on no pane yet; the one it replaces goes.
    function makeView(key) {
        if (root.sectionView && root.sectionView.parent === paneLoader.slot) root.dropView(root.sectionView)
        return sectionScroll.createObject(root, { section: key, visible: false })
    }
    // Puts the page on `slot` (a pane or a pushed page), keeping the keyboard
    // where it was inside it.
    function place(slot) {
        const view = root.sectionView
        if (!view || !slot || view.parent === slot) return
        const focused = root.Window.activeFocusItem
        const kept = KeyboardFocus.within(focused, view) ? focused : null
        view.parent = slot
        view.visible = true
        if (kept) kept.forceActiveFocus()
    }
    function dropView(view) {
        view.visible = false
        view.destroy()
    }
    // A page pushed over the list went: so does the section's page it still holds.
    function pageGone(page) {
        const held = page.slot.children
        for (let i = 0; i < held.length; ++i)
            if (held[i] !== root.sectionView) root.dropView(held[i])
    }
    // The section chosen beside the list starts at its top.
    function showSelected() {
        if (!root.twoPanes || !settingsState.signedIn) return
        if (!root.sectionView || root.sectionView.section !== settingsState.selected)
            root.sectionView = root.makeView(settingsState.selected)
        root.place(paneLoader.slot)
    }
    // The window changed between two panes and the list alone: the page shown
    // moves to the other form, with its state.
    function arrange() {
        if (!settingsState.signedIn) return
        if (root.twoPanes) {
            const pushed = stack.depth > 1
            // What shows beside the list from the start counts as open.
            if (pushed || !root.settled) root.sectionOpen = true
            paneLoader.active = true
            root.showSelected()
            if (pushed) stack.pop(null, StackView.Immediate)
        } else {
            if (root.sectionOpen && root.sectionView) {
                // The section asked for is the one shown already.
                settingsState.takeInitialPage()
                stack.push(sectionPage, { section: root.sectionView.section }, StackView.Immediate)
            } else {
                if (root.sectionView) root.dropView(root.sectionView)
                root.sectionView = null
                root.pushInitialPage()
            }
            paneLoader.active = false
        }
    }
    onTwoPanesChanged: arrange()
    /// The window has had its first form (see `opened`).
    property bool settled: false

    SettingsController {
        id: settingsState
        session: root.session
        conversations: root.chat ? root.chat.conversations : null
        chatGuest: root.chat ? root.chat.guest : false
        drafts: root.drafts
        asked: root.asked
        onLeaveRequested: root.closed()
        onSelectedChanged: root.showSelected()
    }

    Component.onCompleted: {
        settingsState.start()
        root.forceActiveFocus()
    }

    // The section asked for, pushed over the list after the current frame,
    // and only while the window is there in that form.
    Timer {
        id: initialPush
        property string key
        interval: 0
        onTriggered: if (root.visible && !root.twoPanes && stack.depth === 1) root.openSection(key)
    }

    Rectangle {
        anchors.fill: parent
        visible: root.dialog
        color: Theme.scrim
        MouseArea {
            anchors.fill: parent
            onClicked: root.closed()
            // The wheel never reaches the screen behind.
            onWheel: (wheel) => { wheel.accepted = true }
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

        // Clicks and the wheel inside the dialog stay there.
        MouseArea {
            anchors.fill: parent
            onWheel: (wheel) => { wheel.accepted = true }
        }

        // Two panes; made only while they show, so each key names one item.
        Loader {
            id: paneLoader
            readonly property Item slot: item ? item.slot : null
            anchors.fill: parent
            active: false
            visible: settingsState.signedIn && root.twoPanes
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
        id: sectionScroll
        SettingsSectionScroll {
            objectName: "volet-section"
            anchors.fill: parent
            host: root
            showTitle: root.twoPanes
            // Off the rounded corners of the dialog.
            barInset: root.dialog ? frame.radius : 0
        }
    }

    Component {
        id: sectionPage
        SettingsSectionPage {
            id: pushedPage
            host: root
            Component.onCompleted: root.place(pushedPage.slot)
            StackView.onRemoved: root.pageGone(pushedPage)
        }
    }

    Component {
        id: twoPaneLayout
        ColumnLayout {
            readonly property Item slot: paneSlot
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
                    barInset: root.dialog ? frame.radius : 0
                    onChosen: (key) => {
                        root.sectionOpen = true
                        settingsState.choose(key)
                    }
                }
                Rectangle {
                    Layout.preferredWidth: 1
                    Layout.fillHeight: true
                    color: Theme.line
                }
                Item {
                    id: paneSlot
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }
            }
        }
    }
}
