import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.StoreBuilds

// The wide layout's list of steps: number or check mark, title; a reached
// step can be tapped once the app record exists.
Rectangle {
    id: rail
    property BuildAppWizardController wizard: null
    color: Theme.background
    implicitWidth: 250

    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 4
        Repeater {
            model: rail.wizard ? rail.wizard.steps : []
            delegate: ItemDelegate {
                id: row
                required property var modelData
                required property int index
                readonly property bool current: rail.wizard.step === modelData
                readonly property bool reached: rail.wizard.visitedSteps.indexOf(modelData) >= 0
                objectName: "rail-" + ["identity", "look", "stores", "listing", "key", "check"][modelData]
                width: parent.width
                enabled: rail.wizard.railEnabled && reached && !current
                Accessible.name: rail.wizard.stepTitle(modelData)
                onClicked: rail.wizard.requestGo(modelData)
                background: Rectangle {
                    radius: 10
                    color: row.current ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.10) : "transparent"
                    FocusRing { parent: row; control: row }
                }
                contentItem: Row {
                    spacing: 12
                    Rectangle {
                        width: 28; height: 28; radius: 14
                        anchors.verticalCenter: parent.verticalCenter
                        color: row.current ? Theme.accent
                               : row.reached ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.14) : Theme.surface
                        border.color: Theme.line
                        border.width: row.current || row.reached ? 0 : 1
                        Text {
                            anchors.centerIn: parent
                            visible: row.current || !row.reached
                            text: row.index + 1
                            textFormat: Text.PlainText
                            font: Theme.uiFont(13, 600)
                            color: row.current ? Theme.onAccent : Theme.inkMuted
                        }
                        TavroIcon {
                            anchors.centerIn: parent
                            visible: !row.current && row.reached
                            name: "check"
                            size: 16
                            color: Theme.accentInk
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: row.availableWidth - 40
                        text: rail.wizard.stepTitle(row.modelData)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.uiFont(14, row.current ? 700 : 400)
                        color: row.current ? Theme.accentInk : Theme.ink
                    }
                }
            }
        }
    }
}
