import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Automations
import Tavro.Core

// The editor's time dialog: an hour and a minute wheel, and a day-period
// wheel where the language counts 12 hours. Tab goes hours, minutes, the
// day period, Cancel, OK; Return on a wheel takes the time.
AppDialog {
    id: dialog
    objectName: "tache-horloge"

    signal chosen(int hour, int minute)
    readonly property AppLocalizations l10n: L10n.l10n
    readonly property ClockWheels clock: ClockWheels {}

    function openOn(hour, minute) {
        hours.currentIndex = clock.hourIndex(hour)
        periods.currentIndex = clock.periodIndex(hour)
        minutes.currentIndex = minute
        open()
    }
    function accept() {
        close()
        chosen(clock.hourAt(hours.currentIndex, periods.currentIndex), minutes.currentIndex)
    }

    width: Math.min(320, parent ? parent.width - 32 : 320)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    defaultButton: okButton
    // The wheels stand on the time at once, rather than turning to it.
    onAboutToShow: {
        for (const wheel of [hours, minutes, periods])
            wheel.positionViewAtIndex(wheel.currentIndex, Tumbler.Center)
    }
    onOpened: hours.forceActiveFocus()

    contentItem: Item {
        implicitHeight: wheels.implicitHeight
        Row {
            id: wheels
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            // The day period stands where the language shows it.
            LayoutMirroring.enabled: dialog.clock.periodOnLeft
            Row {
                // Hours before minutes, also in a right-to-left language.
                LayoutMirroring.enabled: false
                spacing: 4
                ClockWheel {
                    id: hours
                    objectName: "horloge-heures"
                    labels: dialog.clock.hourLabels
                    Accessible.name: dialog.l10n.automationTimeLabel
                    KeyNavigation.tab: minutes
                    KeyNavigation.backtab: okButton
                    onAccepted: dialog.accept()
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: ":"
                    font: Theme.uiFont(18, 600)
                    color: Theme.ink
                }
                ClockWheel {
                    id: minutes
                    objectName: "horloge-minutes"
                    labels: dialog.clock.minuteLabels
                    Accessible.name: dialog.l10n.automationTimeLabel
                    KeyNavigation.tab: periods.visible ? periods : cancelButton
                    KeyNavigation.backtab: hours
                    onAccepted: dialog.accept()
                }
            }
            ClockWheel {
                id: periods
                objectName: "horloge-periode"
                visible: dialog.clock.twelveHour
                labels: dialog.clock.periodLabels
                Accessible.name: dialog.l10n.automationTimeLabel
                KeyNavigation.tab: cancelButton
                KeyNavigation.backtab: minutes
                onAccepted: dialog.accept()
            }
        }
    }

    footer: Item {
        implicitHeight: 52
        LayoutMirroring.enabled: TavroApp.rightToLeft
        LayoutMirroring.childrenInherit: true
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            TextButton {
                id: cancelButton
                objectName: "horloge-annuler"
                anchors.verticalCenter: parent.verticalCenter
                text: dialog.l10n.cancel
                KeyNavigation.tab: okButton
                KeyNavigation.backtab: periods.visible ? periods : minutes
                onClicked: dialog.close()
            }
            PrimaryButton {
                id: okButton
                objectName: "horloge-ok"
                anchors.verticalCenter: parent.verticalCenter
                implicitHeight: 40
                text: dialog.l10n.automationPickerDone
                KeyNavigation.tab: hours
                KeyNavigation.backtab: cancelButton
                onClicked: dialog.accept()
            }
        }
    }
}
