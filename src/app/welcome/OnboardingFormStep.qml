import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Welcome

// The shared layout of the four form steps: a scrolling column at most 460
// wide, the title, the lead (with the Optional pill where asked), the step's
// fields and the full-width button carrying the step's element key.
Flickable {
    id: step

    property string title
    property string lead
    property bool optionalLead: false
    property string buttonKey
    property string buttonText
    property bool buttonEnabled: true
    property bool busy: false
    default property alias fields: fieldColumn.data

    signal triggered()

    contentWidth: width
    contentHeight: column.implicitHeight + column.y + 32
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    ColumnLayout {
        id: column
        width: Math.min(460, step.width - 48)
        x: (step.width - width) / 2
        y: step.height > 640 ? 36 : 12
        spacing: 0

        Text {
            Layout.fillWidth: true
            text: step.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.serifFont(30)
            color: Theme.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Flow {
            Layout.fillWidth: true
            Layout.topMargin: 10
            spacing: 8
            Text {
                width: Math.min(implicitWidth, column.width)
                text: step.lead
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.uiFont(15.5)
                lineHeight: 1.5
                color: Theme.inkMuted
                Accessible.name: text
            }
            OnboardingPill {
                visible: step.optionalLead
                text: L10n.l10n.onboardingOptional
            }
        }
        ColumnLayout {
            id: fieldColumn
            Layout.fillWidth: true
            Layout.topMargin: 24
            spacing: 0
        }
        PrimaryButton {
            objectName: step.buttonKey
            Layout.fillWidth: true
            Layout.topMargin: 24
            enabled: step.buttonEnabled
            loading: step.busy
            text: step.buttonText
            onClicked: step.triggered()
        }
    }
}
