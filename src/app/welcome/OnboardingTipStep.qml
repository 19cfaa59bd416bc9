import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Welcome

// One of the three tips after the submission: a glyph tile, the title, the
// body, three dots and the button (Next, or Start chatting on the last).
Flickable {
    id: step

    /// 0 to 2.
    property int tip: 0

    signal triggered()

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property var glyphs: ["chat", "star", "settings"]
    readonly property var titles: [l10n.onboardingTip1Title, l10n.onboardingTip2Title, l10n.onboardingTip3Title]
    readonly property var bodies: [l10n.onboardingTip1Body, l10n.onboardingTip2Body, l10n.onboardingTip3Body]
    readonly property bool last: tip === 2

    objectName: "astuce-" + (tip + 1)
    contentWidth: width
    contentHeight: Math.max(height, column.implicitHeight + 36)
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    ColumnLayout {
        id: column
        width: Math.min(440, step.width - 48)
        x: (step.width - width) / 2
        y: Math.max(0, (step.height - 36 - implicitHeight) / 2)
        spacing: 0

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 96
            implicitHeight: 96
            radius: 28
            color: Theme.accentSoft
            TavroIcon {
                anchors.centerIn: parent
                name: step.glyphs[step.tip]
                size: 40
                color: Theme.accentInk
            }
            Rectangle {
                width: 20
                height: 20
                radius: 10
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.rightMargin: -4
                anchors.topMargin: -4
                color: Theme.warm
                border.width: 3
                border.color: Theme.background
            }
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 32
            text: step.titles[step.tip]
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.serifFont(29)
            color: Theme.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 14
            text: step.bodies[step.tip]
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.uiFont(16)
            lineHeight: 1.55
            color: Theme.inkMuted
            Accessible.name: text
        }
        Row {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 32
            spacing: 6
            Repeater {
                model: 3
                Rectangle {
                    required property int index
                    width: index === step.tip ? 20 : 7
                    height: 7
                    radius: 3.5
                    color: index === step.tip ? Theme.accent : Theme.line
                    Behavior on width { NumberAnimation { duration: 250 } }
                }
            }
        }
        PrimaryButton {
            objectName: step.last ? "astuces-terminer" : "astuces-suivant"
            Layout.fillWidth: true
            Layout.topMargin: 28
            text: step.last ? step.l10n.onboardingTipDone : step.l10n.onboardingTipNext
            onClicked: step.triggered()
        }
    }
}
