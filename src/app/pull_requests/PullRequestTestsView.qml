import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.PullRequests

// The result of the repository's tests on a pull request's changes, in a
// bordered box: the status line, then the note alone when the tests were not
// run, else the command, the counts, the reason, the stale note, the output
// on demand and the box that adds the result to the description.
Rectangle {
    id: box

    /// The details whose test result shows.
    property PullRequestDetailsController details
    /// The card offers to add the result to the description.
    property bool hasOption: false
    property bool includeTests: false
    /// The include box can be changed now.
    property bool changeable: false
    signal includeToggled(bool include)

    readonly property alias testsState: result

    implicitHeight: column.implicitHeight + 24
    radius: 10
    color: "transparent"
    border.width: 1
    border.color: Theme.line

    PullRequestTestsController {
        id: result
        details: box.details
    }
    PullRequestToneColor {
        id: statusColor
        tone: result.statusTone
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 8

        RowLayout {
            spacing: 8
            Accessible.role: Accessible.StaticText
            Accessible.name: result.statusLabel
            TavroIcon {
                name: result.statusIcon
                size: 15
                color: statusColor.color
            }
            Text {
                objectName: box.objectName + "-etat"
                text: result.statusLabel
                textFormat: Text.PlainText
                font: Theme.uiFont(13.5, 600)
                color: statusColor.color
                Accessible.ignored: true
            }
            Rectangle {
                objectName: "pr-tests-ancien"
                visible: result.stale
                implicitWidth: staleText.implicitWidth + 12
                implicitHeight: staleText.implicitHeight + 4
                radius: height / 2
                color: Theme.surfaceMuted
                Accessible.role: Accessible.StaticText
                Accessible.name: staleText.text
                Text {
                    id: staleText
                    anchors.centerIn: parent
                    text: L10n.l10n.pullRequestTestsStale
                    font: Theme.uiFont(11, 600)
                    color: Theme.inkMuted
                }
            }
            Item { Layout.fillWidth: true }
        }
        Text {
            objectName: box.objectName + "-note"
            visible: result.notRun
            Layout.fillWidth: true
            text: L10n.l10n.pullRequestTestsNotRunNote
            wrapMode: Text.Wrap
            font: Theme.uiFont(13)
            color: Theme.inkMuted
        }
        TextEdit {
            objectName: box.objectName + "-commande"
            visible: !result.notRun && result.commandLine !== ""
            Layout.fillWidth: true
            text: result.commandLine
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.WrapAnywhere
            LayoutMirroring.enabled: false
            horizontalAlignment: TextEdit.AlignLeft
            font: Theme.monoFont(12)
            color: Theme.ink
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: box.objectName + "-comptes"
            visible: !result.notRun && result.countsLine !== ""
            Layout.fillWidth: true
            text: result.countsLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.uiFont(13)
            color: Theme.ink
        }
        Text {
            objectName: box.objectName + "-raison"
            visible: !result.notRun && result.reasonText !== ""
            Layout.fillWidth: true
            text: result.reasonText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.uiFont(13)
            color: Theme.ink
        }
        Text {
            objectName: box.objectName + "-ancien-note"
            visible: !result.notRun && result.stale
            Layout.fillWidth: true
            text: L10n.l10n.pullRequestTestsStaleNote
            wrapMode: Text.Wrap
            font: Theme.uiFont(13)
            color: Theme.warm
        }
        AbstractButton {
            id: outputToggle
            objectName: "pr-tests-sortie"
            visible: !result.notRun && result.output !== ""
            hoverEnabled: true
            padding: 2
            Accessible.role: Accessible.Button
            Accessible.name: result.outputToggleText
            onClicked: result.toggleOutput()
            contentItem: Row {
                spacing: 4
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: result.outputToggleText
                    textFormat: Text.PlainText
                    font: Theme.uiFont(12.5, 500)
                    color: Theme.accent
                }
                TavroIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevronDown"
                    rotation: result.outputShown ? 180 : 0
                    size: 12
                    color: Theme.accent
                }
            }
        }
        Rectangle {
            objectName: box.objectName + "-sortie-texte"
            visible: outputToggle.visible && result.outputShown
            Layout.fillWidth: true
            implicitHeight: Math.min(outputText.implicitHeight + 16, 260)
            radius: 6
            color: Theme.surfaceMuted
            ScrollView {
                id: outputScroller
                anchors.fill: parent
                anchors.margins: 8
                clip: true
                TextEdit {
                    id: outputText
                    width: outputScroller.availableWidth
                    text: result.output
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    LayoutMirroring.enabled: false
                    horizontalAlignment: TextEdit.AlignLeft
                    font: Theme.monoFont(11)
                    color: Theme.ink
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
        CheckBox {
            id: include
            objectName: "pr-tests-inclure"
            visible: !result.notRun && box.hasOption
            Layout.fillWidth: true
            padding: 0
            spacing: 4
            text: L10n.l10n.pullRequestTestsInclude
            checked: box.includeTests
            enabled: box.changeable
            font: Theme.uiFont(13)
            Accessible.name: text
            contentItem: Text {
                leftPadding: include.indicator && !include.mirrored ? include.indicator.width + include.spacing : 0
                rightPadding: include.indicator && include.mirrored ? include.indicator.width + include.spacing : 0
                text: include.text
                font: include.font
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignVCenter
                color: Theme.ink
                opacity: include.enabled ? 1 : 0.5
                Accessible.ignored: true
            }
            // The box reports its new value; undetermined counts as unticked.
            // The shown value stays the one given.
            onToggled: {
                box.includeToggled(checkState === Qt.Checked)
                checked = Qt.binding(() => box.includeTests)
            }
        }
    }
}
