import QtQuick
import QtQuick.Controls
import Tavro.Core

// Full-width "Continue with …" button of one sign-in provider.
AbstractButton {
    id: button
    /// "google", "apple" or "github"
    required property string provider
    /// The label from the catalog.
    property string label: ProviderStyles.label(L10n.l10n, provider)
    property bool loading: false
    /// False when the caller gives no press action.
    property bool actionable: true

    readonly property var style: ProviderStyles.styleFor(provider, Theme.dark)

    implicitHeight: 52
    implicitWidth: 320
    // Without an action it keeps its colours but ignores taps and reads as disabled.
    enabled: actionable
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: label
    background: Rectangle {
        radius: 12
        color: button.style.background
        border.width: button.style.border.a > 0 ? 1 : 0
        border.color: button.style.border
        antialiasing: true
        Behavior on color { ColorAnimation { duration: 200 } }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: button.style.foreground
            opacity: (button.hovered || button.pressed || button.visualFocus) ? 0.08 : 0
        }
    }
    contentItem: Item {
        Item {
            id: slot
            objectName: "logo-fournisseur"
            width: 22
            height: 22
            // Anchored, not placed, so that it mirrors with the label.
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            Spinner {
                anchors.centerIn: parent
                width: 18
                height: 18
                running: button.loading
                visible: button.loading
            }
            ProviderLogo {
                anchors.centerIn: parent
                visible: !button.loading
                provider: button.provider
                size: 20
                // A transparent logo colour means "its own colours".
                color: button.style.logo.a > 0 ? button.style.logo : button.style.foreground
            }
        }
        Text {
            objectName: "libelle-fournisseur"
            anchors.left: slot.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 16 + 34
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            color: button.style.foreground
            font.pointSize: 15.5 * 0.75  // 15.5 logical pixels
            font.weight: 500
            font.letterSpacing: 0.1
            lineHeight: 1.25
            Accessible.ignored: true
        }
    }
}
