import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Automations
import Tavro.Core

// The editor's date dialog: one month at a time, Monday first, offering only
// the days from `first` to `last`; a tap on a day chooses it.
AppDialog {
    id: dialog
    objectName: "tache-calendrier"

    property date first
    property date last
    property int shownYear: 2026
    property int shownMonth: 0
    /// The task's date, ringed in the accent colour; invalid when none yet.
    property date selectedDay
    /// Short weekday names, Monday first.
    property var weekdayNames: []
    signal chosen(date day)

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property var calendarLocale: Qt.locale(l10n.localeName)

    function openOn(day) {
        shownYear = day.getFullYear()
        shownMonth = day.getMonth()
        open()
    }
    function monthIndex(year, month) { return year * 12 + month }
    readonly property bool canGoBack: monthIndex(shownYear, shownMonth) > monthIndex(first.getFullYear(), first.getMonth())
    readonly property bool canGoOn: monthIndex(shownYear, shownMonth) < monthIndex(last.getFullYear(), last.getMonth())
    function step(by) {
        const index = monthIndex(shownYear, shownMonth) + by
        shownYear = Math.floor(index / 12)
        shownMonth = index % 12
    }
    function selectable(day) {
        const d = new Date(day.getFullYear(), day.getMonth(), day.getDate())
        const a = new Date(first.getFullYear(), first.getMonth(), first.getDate())
        const b = new Date(last.getFullYear(), last.getMonth(), last.getDate())
        return d >= a && d <= b
    }

    width: Math.min(360, parent ? parent.width - 32 : 360)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    contentItem: ColumnLayout {
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            ToolButton {
                objectName: "mois-precedent"
                enabled: dialog.canGoBack
                opacity: enabled ? 1 : 0.35
                Accessible.name: dialog.l10n.automationPreviousMonth
                onClicked: dialog.step(-1)
                TavroIcon { anchors.centerIn: parent; name: "chevronRight"; size: 18; color: Theme.ink; rotation: 180 }
                FocusRing { control: parent }
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: dialog.calendarLocale.standaloneMonthName(dialog.shownMonth, Locale.LongFormat) + " " + dialog.shownYear
                textFormat: Text.PlainText
                font: Theme.uiFont(15, 600)
                color: Theme.ink
            }
            ToolButton {
                objectName: "mois-suivant"
                enabled: dialog.canGoOn
                opacity: enabled ? 1 : 0.35
                Accessible.name: dialog.l10n.automationNextMonth
                onClicked: dialog.step(1)
                TavroIcon { anchors.centerIn: parent; name: "chevronRight"; size: 18; color: Theme.ink }
                FocusRing { control: parent }
            }
        }
        DayOfWeekRow {
            Layout.fillWidth: true
            // Monday first, whatever the language's first day; names in the interface language.
            locale: Qt.locale("en_GB")
            delegate: Text {
                required property int index
                text: dialog.weekdayNames[index] || ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font: Theme.uiFont(12)
                color: Theme.inkMuted
            }
        }
        MonthGrid {
            id: grid
            objectName: "tache-mois"
            Layout.fillWidth: true
            month: dialog.shownMonth
            year: dialog.shownYear
            locale: Qt.locale("en_GB")
            delegate: AbstractButton {
                id: cell
                required property var model
                readonly property bool offered: model.month === dialog.shownMonth && dialog.selectable(model.date)
                readonly property bool isChosen: model.month === dialog.shownMonth
                                                 && model.year === dialog.selectedDay.getFullYear()
                                                 && model.month === dialog.selectedDay.getMonth()
                                                 && model.day === dialog.selectedDay.getDate()
                objectName: "jour-" + model.year + "-" + (model.month + 1) + "-" + model.day
                enabled: offered
                opacity: model.month === dialog.shownMonth ? 1 : 0
                implicitHeight: 36
                Accessible.name: dialog.calendarLocale.toString(model.date, Locale.LongFormat)
                Accessible.checkable: true
                Accessible.checked: isChosen
                onClicked: { dialog.close(); dialog.chosen(model.date) }
                contentItem: Text {
                    text: cell.model.day
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font: Theme.uiFont(13, cell.model.today ? 700 : 400)
                    color: cell.isChosen ? Theme.onAccent : cell.offered ? Theme.ink : Theme.inkMuted
                    opacity: cell.offered || cell.isChosen ? 1 : 0.4
                }
                background: Rectangle {
                    radius: height / 2
                    color: cell.isChosen ? Theme.accent : cell.hovered && cell.offered ? Theme.accentSoft : "transparent"
                    FocusRing { control: cell; anchors.fill: parent }
                }
            }
        }
    }

    footer: Item {
        implicitHeight: 52
        TextButton {
            objectName: "calendrier-annuler"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: dialog.l10n.cancel
            onClicked: dialog.close()
        }
    }
}
