import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.Voice

// Voice mode over the whole window: the phase, what was heard, what is
// answered, and three controls. It closes itself once voice mode has ended.
Popup {
    id: screen
    objectName: "mode-vocal-ecran"

    required property ChatController chat
    signal finished(string errorText)

    readonly property AppLocalizations l10n: L10n.l10n

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onAboutToHide: voiceState.end()
    onClosed: screen.destroy()
    onOpened: Qt.callLater(voiceState.begin)

    VoiceModeScreenController {
        id: voiceState
        chat: screen.chat
        onCloseRequested: (errorText) => {
            screen.finished(errorText)
            if (screen.opened) screen.close()
        }
    }

    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationHidden) voiceState.hidden()
        }
    }

    background: Rectangle { color: Theme.background }

    contentItem: ColumnLayout {
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            Label {
                Layout.fillWidth: true
                text: screen.l10n.voiceMode
                font.family: Theme.displayFont
                font.pixelSize: 22
                color: Theme.ink
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
            }
            Rectangle {
                objectName: "micro-actif"
                visible: voiceState.voice && voiceState.voice.micLive
                radius: height / 2
                color: Theme.surfaceMuted
                implicitWidth: liveRow.implicitWidth + 20
                implicitHeight: liveRow.implicitHeight + 10
                Row {
                    id: liveRow
                    anchors.centerIn: parent
                    spacing: 6
                    Rectangle { width: 8; height: 8; radius: 4; color: Theme.danger; anchors.verticalCenter: parent.verticalCenter }
                    Label { text: screen.l10n.voiceMicLive; color: Theme.ink; font.family: Theme.uiFont }
                }
            }
        }

        Item {
            id: stage
            Layout.fillWidth: true
            Layout.fillHeight: true
            readonly property bool compact: height < 320

            TapHandler {
                enabled: voiceState.actionLabel !== ""
                onTapped: voiceState.tap()
            }

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 20
                spacing: 12

                Item {
                    Layout.alignment: Qt.AlignHCenter
                    readonly property real side: Math.max(64, Math.min(stage.width, stage.height) * 0.3)
                    implicitWidth: side
                    implicitHeight: side
                    Accessible.role: voiceState.actionLabel !== "" ? Accessible.Button : Accessible.StaticText
                    Accessible.name: voiceState.actionLabel !== "" ? voiceState.actionLabel : voiceState.title
                    Rectangle {
                        id: orb
                        anchors.centerIn: parent
                        width: parent.side * (pulse.running ? pulse.scale : 1)
                        height: width
                        radius: width / 2
                        readonly property bool quiet: voiceState.phase >= 5
                        color: quiet ? Theme.surfaceMuted : Theme.accent
                        border.width: quiet ? 1 : 0
                        border.color: Theme.line
                    }
                    TavroIcon {
                        anchors.centerIn: parent
                        name: voiceState.phase === 2 ? "up" : voiceState.phase === 5 ? "close" : "mic"
                        size: 32
                        color: orb.quiet ? Theme.inkMuted : Theme.onAccent
                    }
                    QtObject {
                        id: pulse
                        property real scale: 1
                        readonly property bool running: voiceState.pulsing && !MotionPreference.reduced
                    }
                    SequentialAnimation {
                        running: pulse.running
                        loops: Animation.Infinite
                        NumberAnimation { target: pulse; property: "scale"; from: 1; to: 1.08; duration: 1200; easing.type: Easing.InOutSine }
                        NumberAnimation { target: pulse; property: "scale"; from: 1.08; to: 1; duration: 1200; easing.type: Easing.InOutSine }
                    }
                }

                Label {
                    objectName: "mode-vocal-etat"
                    Layout.fillWidth: true
                    text: voiceState.title
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: stage.compact ? 2 : 4
                    elide: Text.ElideRight
                    font.family: Theme.displayFont
                    font.pixelSize: 20
                    color: Theme.ink
                    Accessible.name: text
                }
                Label {
                    Layout.fillWidth: true
                    visible: !stage.compact && voiceState.hint !== ""
                    text: voiceState.hint
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: Theme.inkMuted
                    font.family: Theme.uiFont
                }

                Flickable {
                    id: transcript
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.maximumWidth: 640
                    Layout.alignment: Qt.AlignHCenter
                    clip: true
                    contentHeight: entries.implicitHeight
                    onContentHeightChanged: contentY = Math.max(0, contentHeight - height)
                    // No live region in this Qt: the transcript is the accessible name.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: (voiceState.voice ? voiceState.voice.heard : "") + "\n" + (voiceState.voice ? voiceState.voice.replyText : "")

                    ColumnLayout {
                        id: entries
                        width: transcript.width
                        spacing: 12
                        Label {
                            Layout.fillWidth: true
                            visible: voiceState.showPrivacy
                            text: screen.l10n.voicePrivacy
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            color: Theme.inkMuted
                            font.family: Theme.uiFont
                        }
                        // The current turn stays at the bottom: the reply of the previous
                        // turn above the words, the reply being given below them.
                        VoiceTranscriptEntry {
                            objectName: "mode-vocal-tavro"
                            Layout.fillWidth: true
                            visible: !voiceState.youFirst && !!voiceState.voice && voiceState.voice.replyText !== ""
                            label: screen.l10n.appTitle
                            text: voiceState.voice ? voiceState.voice.replyText : ""
                            muted: true
                        }
                        VoiceTranscriptEntry {
                            objectName: "mode-vocal-vous"
                            Layout.fillWidth: true
                            visible: !!voiceState.voice && voiceState.voice.heard !== ""
                            label: screen.l10n.orgYou
                            text: voiceState.voice ? voiceState.voice.heard : ""
                        }
                        VoiceTranscriptEntry {
                            objectName: "mode-vocal-tavro-reponse"
                            Layout.fillWidth: true
                            visible: voiceState.youFirst && !!voiceState.voice && voiceState.voice.replyText !== ""
                            label: screen.l10n.appTitle
                            text: voiceState.voice ? voiceState.voice.replyText : ""
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            spacing: 8
            VoiceControl {
                objectName: "mode-vocal-micro"
                Layout.fillWidth: true
                glyph: "mic"
                label: voiceState.voice && voiceState.voice.muted ? screen.l10n.voiceUnmute : screen.l10n.voiceMute
                toggled: voiceState.phase === 5
                onClicked: if (voiceState.voice) voiceState.voice.toggleMic()
            }
            VoiceControl {
                objectName: "mode-vocal-pause"
                Layout.fillWidth: true
                glyph: voiceState.phase === 6 ? "chevronRight" : "stop"
                label: voiceState.phase === 6 ? screen.l10n.voiceResume : screen.l10n.voicePause
                toggled: voiceState.phase === 6
                onClicked: if (voiceState.voice) { if (voiceState.phase === 6) voiceState.voice.resume(); else voiceState.voice.pause() }
            }
            VoiceControl {
                objectName: "mode-vocal-terminer"
                Layout.fillWidth: true
                glyph: "close"
                label: screen.l10n.voiceEnd
                tooltip: screen.l10n.voiceEndTooltip
                danger: true
                onClicked: voiceState.end()
            }
        }
    }
}
