import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Composer
import Tavro.Core

// One tier of the sheet: its name (and the lock pill when locked), its
// description, and a check when selected or a lock when locked. A locked row
// takes no taps, even when it is the selected one.
AbstractButton {
    id: option
    objectName: "tier-" + key

    required property int tier
    required property string key
    required property string label
    required property string description
    required property bool selected
    required property bool locked
    required property string lockLabel
    required property string accessibleName

    signal chosen(int tier)

    enabled: !locked
    hoverEnabled: true
    implicitHeight: content.implicitHeight + 24
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.selectable: true
    Accessible.selected: selected
    onClicked: chosen(tier)

    background: Rectangle {
        radius: 14
        color: option.selected ? Theme.accentSoft : Theme.surface
        border.width: 1
        border.color: option.selected ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.6) : Theme.line
        Behavior on color { ColorAnimation { duration: 200 } }
    }

    contentItem: Item {
        RowLayout {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            spacing: 10

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                RowLayout {
                    spacing: 8
                    Label {
                        text: option.label
                        textFormat: Text.PlainText
                        font: Theme.uiFont(15, Font.DemiBold)
                        color: option.locked ? Theme.inkMuted : Theme.ink
                    }
                    Label {
                        objectName: "tierLock-" + option.key
                        visible: option.locked
                        text: option.lockLabel
                        textFormat: Text.PlainText
                        leftPadding: 8
                        rightPadding: 8
                        topPadding: 2
                        bottomPadding: 2
                        font: Theme.uiFont(11, Font.Medium)
                        color: Theme.inkMuted
                        background: Rectangle {
                            radius: height / 2
                            color: Theme.surfaceMuted
                            border.width: 1
                            border.color: Theme.line
                        }
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: option.description
                    textFormat: Text.PlainText
                    font: Theme.uiFont(13)
                    color: Theme.inkMuted
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                }
            }

            Rectangle {
                visible: option.selected
                implicitWidth: 22
                implicitHeight: 22
                radius: 11
                color: Theme.accent
                TavroIcon {
                    anchors.centerIn: parent
                    name: "check"
                    size: 14
                    color: Theme.onAccent
                }
            }

            TavroIcon {
                visible: !option.selected && option.locked
                name: "lock"
                size: 16
                color: Theme.inkMuted
            }
        }
    }
    FocusRing { }
}
