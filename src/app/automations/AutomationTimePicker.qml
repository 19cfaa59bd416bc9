import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// The editor's time dialog: an hour and a minute tumbler on a 24-hour clock.
AppDialog {
    id: dialog
    objectName: "tache-horloge"

    signal chosen(int hour, int minute)
    readonly property AppLocalizations l10n: L10n.l10n

    function openOn(hour, minute) {
        hours.currentIndex = hour
        minutes.currentIndex = minute
        open()
    }
    function pad(n) { return n < 10 ? "0" + n : String(n) }

    width: Math.min(300, parent ? parent.width - 32 : 300)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    defaultButton: okButton

    contentItem: RowLayout {
        LayoutMirroring.enabled: false
        spacing: 4
        Item { Layout.fillWidth: true }
        Tumbler {
            id: hours
            objectName: "horloge-heures"
            model: 24
            visibleItemCount: 5
            Accessible.name: dialog.l10n.automationTimeLabel
            delegate: Text {
                required property int modelData
                required property int index
                text: dialog.pad(modelData)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font: Theme.uiFont(18, 600)
                color: Theme.ink
                opacity: 1.0 - Math.abs(Tumbler.displacement) / (hours.visibleItemCount / 2)
            }
        }
        Text { text: ":"; font: Theme.uiFont(18, 600); color: Theme.ink }
        Tumbler {
            id: minutes
            objectName: "horloge-minutes"
            model: 60
            visibleItemCount: 5
            Accessible.name: dialog.l10n.automationTimeLabel
            delegate: Text {
                required property int modelData
                required property int index
                text: dialog.pad(modelData)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font: Theme.uiFont(18, 600)
                color: Theme.ink
                opacity: 1.0 - Math.abs(Tumbler.displacement) / (minutes.visibleItemCount / 2)
            }
        }
        Item { Layout.fillWidth: true }
    }

    footer: Item {
        implicitHeight: 52
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            TextButton {
                objectName: "horloge-annuler"
                anchors.verticalCenter: parent.verticalCenter
                text: dialog.l10n.cancel
                onClicked: dialog.close()
            }
            PrimaryButton {
                id: okButton
                objectName: "horloge-ok"
                anchors.verticalCenter: parent.verticalCenter
                implicitHeight: 40
                text: dialog.l10n.automationPickerDone
                onClicked: { dialog.close(); dialog.chosen(hours.currentIndex, minutes.currentIndex) }
            }
        }
    }
}
