import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Tavro.Core
import Tavro.Welcome

// The staged example of the welcome screen: a request, the reply and the
// small website it made, each revealed over its window of the intro. Screen
// readers skip it.
Item {
    id: stage

    property real intro: 1
    property WelcomeController controller: null

    readonly property AppLocalizations l10n: L10n.l10n

    function progress(start, end) { return stage.controller.reveal(stage.intro, start, end) }

    implicitHeight: card.implicitHeight
    Accessible.ignored: true

    // Not animated: the soft glow beyond the card's top-end corner. It
    // reaches no further than the margins around the card (20 at the sides,
    // 40 above), which scroll views clip.
    Shape {
        objectName: "welcomeGlow"
        width: 260
        height: 260
        x: LayoutMirroring.enabled ? -20 : stage.width - 240
        y: -40
        ShapePath {
            strokeWidth: 0
            strokeColor: "transparent"
            fillGradient: RadialGradient {
                centerX: 130; centerY: 130; centerRadius: 130
                focalX: 130; focalY: 130
                GradientStop { position: 0; color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, Theme.dark ? 0.32 : 0.18) }
                GradientStop { position: 1; color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0) }
            }
            PathAngleArc { centerX: 130; centerY: 130; radiusX: 130; radiusY: 130; startAngle: 0; sweepAngle: 360 }
        }
    }

    Rectangle {
        id: card
        readonly property real progress: stage.progress(0.18, 0.60)
        width: stage.width
        implicitHeight: content.implicitHeight + 36
        radius: 22
        color: Theme.surface
        border.width: 1
        border.color: Theme.line
        opacity: progress
        transform: Translate { y: 24 * (1 - card.progress) }

        ColumnLayout {
            id: content
            x: 18
            y: 18
            width: card.width - 36
            spacing: 16

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                TavroIcon { name: "chat"; size: 16; color: Theme.inkMuted }
                Text {
                    Layout.fillWidth: true
                    text: stage.l10n.exampleConversationTitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.uiFont(13.5, 600)
                    color: Theme.ink
                }
                Rectangle {
                    implicitWidth: badge.implicitWidth + 14
                    implicitHeight: 22
                    radius: 11
                    color: Theme.accentSoft
                    Text {
                        id: badge
                        anchors.centerIn: parent
                        text: stage.l10n.appTitle
                        textFormat: Text.PlainText
                        font: Theme.uiFont(11.5, 600)
                        color: Theme.accentInk
                    }
                }
            }

            // The request, at the end like a sent message.
            Rectangle {
                id: bubble
                readonly property real progress: stage.progress(0.30, 0.68)
                Layout.alignment: Qt.AlignRight
                Layout.maximumWidth: 290
                implicitWidth: Math.min(290, request.implicitWidth + 28)
                implicitHeight: request.implicitHeight + 20
                color: Theme.accent
                radius: 16
                opacity: progress
                transform: Translate { y: 10 * (1 - bubble.progress) }
                Rectangle {
                    width: 12
                    height: 12
                    anchors.bottom: parent.bottom
                    anchors.right: parent.right
                    radius: 3
                    color: Theme.accent
                }
                Text {
                    id: request
                    x: 14
                    y: 10
                    width: Math.min(implicitWidth, 290 - 28)
                    text: stage.l10n.exampleUserMessage
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.uiFont(14.5)
                    color: Theme.onAccent
                }
            }

            ColumnLayout {
                id: reply
                readonly property real progress: stage.progress(0.45, 0.82)
                Layout.fillWidth: true
                spacing: 8
                opacity: progress
                transform: Translate { y: 10 * (1 - reply.progress) }
                RowLayout {
                    spacing: 8
                    TavroMark { size: 20 }
                    Text {
                        text: stage.l10n.appTitle
                        textFormat: Text.PlainText
                        font: Theme.uiFont(13.5, 600)
                        color: Theme.ink
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: stage.l10n.exampleReply
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.readingFont(15.5)
                    lineHeight: 1.55
                    color: Theme.ink
                }
            }

            Rectangle {
                id: creation
                readonly property real progress: stage.progress(0.58, 1.00)
                Layout.fillWidth: true
                implicitHeight: preview.height + footer.implicitHeight + 20
                radius: 14
                color: Theme.background
                border.width: 1
                border.color: Theme.line
                clip: true
                opacity: progress
                transform: Translate { y: 12 * (1 - creation.progress) }

                // 340 by 174 scaled to cover a box of ratio 80/41, anchored at its top.
                Item {
                    id: preview
                    width: creation.width
                    height: width * 41 / 80
                    clip: true
                    WelcomeMiniSite {
                        transformOrigin: Item.TopLeft
                        scale: Math.max(preview.width / 340, preview.height / 174)
                        prices: stage.controller.examplePrices
                    }
                }
                RowLayout {
                    id: footer
                    anchors.top: preview.bottom
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.margins: 10
                    spacing: 10
                    Rectangle {
                        implicitWidth: 34
                        implicitHeight: 34
                        radius: 9
                        color: Theme.accentSoft
                        TavroIcon { anchors.centerIn: parent; name: "globe"; size: 17; color: Theme.accentInk }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 1
                        Text {
                            Layout.fillWidth: true
                            text: stage.l10n.exampleSiteName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.uiFont(14, 600)
                            color: Theme.ink
                        }
                        Text {
                            Layout.fillWidth: true
                            text: stage.controller.exampleCreationMeta
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.uiFont(12.5)
                            color: Theme.inkMuted
                        }
                    }
                    Rectangle {
                        implicitWidth: open.implicitWidth + 20
                        implicitHeight: 26
                        radius: 13
                        color: Theme.surfaceMuted
                        Text {
                            id: open
                            anchors.centerIn: parent
                            text: stage.l10n.generatedFileOpen
                            textFormat: Text.PlainText
                            font: Theme.uiFont(12.5, 600)
                            color: Theme.ink
                        }
                    }
                }
            }
        }
    }
}
