import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Settings

// A password field of the account dialogs: its label, the hidden text with
// an eye that shows it, and its error under it on up to 3 lines.
ColumnLayout {
    id: box

    property string label
    property string error
    property alias text: field.text
    property alias fieldName: field.objectName
    property bool focusOnOpen: false
    property bool obscured: true
    /// Enter in the field (only where it submits).
    signal submitted()

    readonly property AppLocalizations l10n: L10n.l10n
    function takeFocus() { field.forceActiveFocus() }

    Layout.fillWidth: true
    spacing: 6

    SettingsFieldLabel { text: box.label }
    TextField {
        id: field
        Layout.fillWidth: true
        echoMode: box.obscured ? TextInput.Password : TextInput.Normal
        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
        horizontalAlignment: TextInput.AlignLeft
        leftPadding: TavroApp.rightToLeft ? eye.width + 4 : 12
        rightPadding: TavroApp.rightToLeft ? 12 : eye.width + 4
        Accessible.name: box.label
        Accessible.passwordEdit: box.obscured
        onAccepted: box.submitted()

        ToolButton {
            id: eye
            objectName: field.objectName + "-oeil"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            focusPolicy: Qt.NoFocus
            Accessible.name: box.obscured ? box.l10n.passwordShow : box.l10n.passwordHide
            onClicked: box.obscured = !box.obscured
            TavroIcon {
                anchors.centerIn: parent
                name: box.obscured ? "eye" : "eyeOff"
                size: 18
                color: Theme.inkMuted
            }
            PlainToolTip { visible: eye.hovered; text: eye.Accessible.name }
        }
    }
    FieldError {
        objectName: field.objectName + "-erreur"
        text: box.error
        maximumLineCount: 3
        elide: Text.ElideRight
    }
}
