import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Organizations

// Minus, a number field and plus. Typing reports each number (clamped to
// 0..500, not to the minimum, so the form can say it is too few); Enter and
// the buttons keep min..500, and Enter on a number already in range submits.
RowLayout {
    id: stepper
    objectName: "org-places"

    property int value: 5
    property int min: 5
    readonly property AppLocalizations l10n: L10n.l10n

    signal picked(int count)
    /// Enter on a number that needed no correction.
    signal entered()

    spacing: 6

    function set(count) { stepper.picked(OrganizationViews.clampSeats(count, stepper.min)) }

    onValueChanged: {
        // The field follows a new value unless it already says that number.
        if (OrganizationViews.fieldDiffers(field.text, stepper.value))
            field.text = String(stepper.value)
    }

    OutlinedButton {
        objectName: "org-places-moins"
        text: "−"
        implicitWidth: 40
        enabled: stepper.enabled && stepper.value > stepper.min
        // Below, over the help text: above, it lay over the name field and
        // took the click meant for it.
        PlainToolTip {
            visible: parent.hovered
            side: "below"
            text: stepper.l10n.orgSeatsDecrease
        }
        Accessible.name: stepper.l10n.orgSeatsDecrease
        onClicked: stepper.set(stepper.value - 1)
    }
    TextField {
        id: field
        objectName: "org-places-champ"
        Layout.preferredWidth: 64
        text: String(stepper.value)
        horizontalAlignment: TextInput.AlignHCenter
        font: Theme.displayFont(20)
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator { regularExpression: /[0-9]{0,4}/ }
        maximumLength: 4
        background: Item {}
        // No underline to show focus: the ring says where Tab landed.
        FocusRing { radius: 10 }
        Accessible.name: stepper.l10n.orgSeatsLabel
        onTextEdited: {
            const count = OrganizationViews.typedSeats(field.text)
            if (count < 0)
                return
            stepper.picked(count)
            // The form took the count: a clamped one replaces the text.
            if (OrganizationViews.fieldDiffers(field.text, stepper.value))
                field.text = String(stepper.value)
        }
        onAccepted: {
            const count = OrganizationViews.submittedSeats(field.text, stepper.min)
            // An empty or too small number is corrected first; Enter then submits.
            const asTyped = !OrganizationViews.fieldDiffers(field.text, count)
            field.text = String(count)
            stepper.picked(count)
            if (asTyped)
                stepper.entered()
        }
    }
    OutlinedButton {
        objectName: "org-places-plus"
        text: "+"
        implicitWidth: 40
        enabled: stepper.enabled && stepper.value < OrganizationViews.maxSeats()
        PlainToolTip {
            visible: parent.hovered
            side: "below"
            text: stepper.l10n.orgSeatsIncrease
        }
        Accessible.name: stepper.l10n.orgSeatsIncrease
        onClicked: stepper.set(stepper.value + 1)
    }
}
