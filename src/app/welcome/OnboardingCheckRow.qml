import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Welcome

// A confirmation of onboarding: a rounded card that toggles when tapped
// anywhere, a checkbox at the start, the label and a Required or Optional
// pill under it. The terms label is tagged text with its three links.
Rectangle {
    id: row

    property string text
    /// The label carries the legal tags.
    property bool tagged: false
    property bool required_: false
    property bool checked: false

    signal toggled(bool value)
    signal legal(string tag)

    implicitHeight: layout.implicitHeight + 28
    radius: 14
    color: Theme.surface
    border.width: 1
    border.color: checked ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.55) : Theme.line
    opacity: enabled ? 1 : 0.6
    Accessible.role: Accessible.CheckBox
    Accessible.name: tagged ? label.content.plainText : text
    Accessible.checkable: true
    Accessible.checked: checked

    TapHandler {
        enabled: row.enabled
        onTapped: row.toggled(!row.checked)
    }

    RowLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 8
        anchors.rightMargin: 14
        spacing: 4

        CheckBox {
            objectName: row.objectName + "-coche"
            Layout.alignment: Qt.AlignTop
            enabled: row.enabled
            checked: row.checked
            Accessible.name: row.Accessible.name
            // The box reports its new value; undetermined counts as unticked.
            onToggled: row.toggled(checkState === Qt.Checked)
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 10
            spacing: 6
            Text {
                Layout.fillWidth: true
                visible: !row.tagged
                text: row.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.uiFont(14.5)
                lineHeight: 1.45
                color: Theme.ink
                Accessible.ignored: true
            }
            TaggedText {
                id: label
                Layout.fillWidth: true
                visible: row.tagged
                text: row.tagged ? row.text : ""
                font: Theme.uiFont(14.5)
                lineHeight: 1.45
                links: ({
                    terms: () => row.legal("terms"),
                    aup: () => row.legal("aup"),
                    privacy: () => row.legal("privacy")
                })
            }
            OnboardingPill {
                text: row.required_ ? L10n.l10n.onboardingRequired : L10n.l10n.onboardingOptional
                highlighted: row.required_
            }
        }
    }
}
