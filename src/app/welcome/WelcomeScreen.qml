import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Welcome

// The first step of the signed-out flow: a few words, a staged example that
// builds up during an 1100 ms intro (at once under reduced motion), and three
// ways in. Wide layout from 900 wide: two columns 11 to 10.
Rectangle {
    id: screen
    objectName: "accueil"
    color: Theme.background

    property SessionController session: null

    signal createAccount()
    signal signIn()

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property bool wide: welcome.isWide(width)
    /// A window of a laptop's height: smaller words, so that the way in fits.
    readonly property bool low: height < 760
    /// The intro's clock, 0 to 1.
    property real intro: 0

    function reveal(start, end) { return welcome.reveal(screen.intro, start, end) }

    WelcomeController {
        id: welcome
        session: screen.session
    }

    NumberAnimation {
        id: introAnimation
        target: screen
        property: "intro"
        from: 0
        to: 1
        duration: 1100
    }

    // Once per screen: neither a language nor a theme change replays it.
    Component.onCompleted: {
        if (MotionPreference.reduced)
            screen.intro = 1
        else
            introAnimation.start()
    }

    LanguageSheet {
        id: languageSheet
        session: screen.session
    }

    Item {
        id: topBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 12
        height: 60

        TavroWordmark {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            markSize: 28
            textSize: 23
        }
        ToolButton {
            id: languageButton
            objectName: "welcomeLanguage"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: screen.l10n.languageTitle
            PlainToolTip {
                visible: languageButton.hovered
                text: screen.l10n.languageTitle
            }
            onClicked: languageSheet.open()
            TavroIcon {
                anchors.centerIn: parent
                name: "globe"
                size: 19
                color: Theme.ink
            }
        }
    }

    Component {
        id: introText
        ColumnLayout {
            spacing: 0
            WelcomeEyebrow {
                progress: screen.reveal(0.00, 0.45)
            }
            Text {
                id: headline
                readonly property real progress: screen.reveal(0.05, 0.50)
                Layout.fillWidth: true
                Layout.topMargin: 18
                opacity: progress
                transform: Translate { y: 14 * (1 - headline.progress) }
                text: welcome.headlineStyled(screen.l10n.welcomeTitle, Theme.accentInk)
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                font: Theme.serifFont(screen.wide ? (screen.low ? 46 : 60) : screen.width < 360 ? 34 : 40)
                lineHeight: 1.08
                color: Theme.ink
                Accessible.role: Accessible.Heading
                Accessible.name: welcome.headlinePlain(screen.l10n.welcomeTitle)
            }
            Text {
                id: lead
                readonly property real progress: screen.reveal(0.12, 0.58)
                Layout.fillWidth: true
                Layout.topMargin: 16
                opacity: progress
                transform: Translate { y: 14 * (1 - lead.progress) }
                text: screen.l10n.welcomeLead
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.uiFont(screen.wide && !screen.low ? 18 : 16)
                lineHeight: 1.5
                color: Theme.inkMuted
                Accessible.name: text
            }
        }
    }

    Component {
        id: actions
        WelcomeActions {
            controller: welcome
            onCreateAccount: screen.createAccount()
            onSignIn: screen.signIn()
        }
    }

    // Narrow: one centred column at most 480 wide, the buttons fixed below.
    Item {
        objectName: "accueil-etroit"
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        width: Math.min(480, parent.width)
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !screen.wide

        Flickable {
            id: narrowFlick
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: narrowActions.top
            contentWidth: width
            contentHeight: narrowColumn.implicitHeight + 40
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: narrowColumn
                x: 24
                y: 12
                width: narrowFlick.width - 48
                spacing: 0
                Loader {
                    Layout.fillWidth: true
                    active: !screen.wide
                    sourceComponent: introText
                }
                WelcomeExample {
                    Layout.fillWidth: true
                    Layout.topMargin: 32
                    intro: screen.intro
                    controller: welcome
                }
            }
        }
        // The last 28 of the scrolling area fade into the page; taps go through.
        Rectangle {
            anchors.left: narrowFlick.left
            anchors.right: narrowFlick.right
            anchors.bottom: narrowFlick.bottom
            height: 28
            enabled: false
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(Theme.background.r, Theme.background.g, Theme.background.b, 0) }
                GradientStop { position: 1; color: Theme.background }
            }
        }
        Loader {
            id: narrowActions
            readonly property real progress: screen.reveal(0.35, 0.85)
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            anchors.bottomMargin: 20
            active: !screen.wide
            opacity: progress
            transform: Translate { y: 8 * (1 - narrowActions.progress) }
            sourceComponent: actions
        }
    }

    // Wide: text and buttons, then the example, 40 apart.
    RowLayout {
        objectName: "accueil-large"
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 48
        anchors.rightMargin: 48
        spacing: 40
        visible: screen.wide

        Flickable {
            id: wideText
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 11
            contentWidth: width
            contentHeight: Math.max(height, wideColumn.implicitHeight + 40)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // Shown for as long as part of the page is out of view.
            ScrollBar.vertical: ScrollBar {
                objectName: "accueil-defilement"
                policy: size < 1 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }

            ColumnLayout {
                id: wideColumn
                width: Math.min(520, wideText.width)
                y: Math.max(20, (wideText.contentHeight - implicitHeight) / 2)
                spacing: 0
                Loader {
                    Layout.fillWidth: true
                    active: screen.wide
                    sourceComponent: introText
                }
                Loader {
                    id: wideActions
                    readonly property real progress: screen.reveal(0.30, 0.80)
                    Layout.fillWidth: true
                    Layout.maximumWidth: 400
                    Layout.topMargin: 32
                    active: screen.wide
                    opacity: progress
                    transform: Translate { y: 14 * (1 - wideActions.progress) }
                    sourceComponent: actions
                }
            }
        }
        Flickable {
            id: wideExample
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 10
            contentWidth: width
            contentHeight: Math.max(height, wideStage.implicitHeight + 80)
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            WelcomeExample {
                id: wideStage
                width: Math.min(460, wideExample.width - 40)
                x: (wideExample.width - width) / 2
                y: Math.max(40, (wideExample.contentHeight - implicitHeight) / 2)
                intro: screen.intro
                controller: welcome
            }
        }
    }
}
