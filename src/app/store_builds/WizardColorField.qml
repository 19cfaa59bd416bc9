import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// A colour code with its swatch and the ten colours offered below it.
Column {
    id: field
    property BuildAppWizardController wizard: null
    property string key
    property string label
    property string help
    property string value
    property string error
    signal edited(string text)
    width: parent ? parent.width : implicitWidth
    spacing: 10

    RowLayout {
        width: parent.width
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            Layout.alignment: Qt.AlignTop
            radius: 12
            border.color: Theme.line
            color: BuildViews.hexColor(field.value) !== "" ? BuildViews.hexColor(field.value) : Theme.surfaceMuted
        }
        WizardTextField {
            Layout.fillWidth: true
            key: field.key
            label: field.label
            help: field.help
            error: field.error
            value: field.value
            monospace: true
            leftToRight: true
            maximumLength: 7
            validator: RegularExpressionValidator { regularExpression: /[#0-9a-fA-F]*/ }
            onEdited: (text) => field.edited(text)
        }
    }
    Flow {
        width: parent.width
        spacing: 8
        Repeater {
            model: field.wizard ? field.wizard.swatches : []
            delegate: AbstractButton {
                id: swatch
                required property string modelData
                readonly property bool marked: field.value.toUpperCase() === modelData
                objectName: field.key + "-" + modelData
                width: 32; height: 32
                Accessible.name: modelData
                Accessible.role: Accessible.RadioButton
                Accessible.checked: marked
                onClicked: field.edited(modelData)
                background: Rectangle {
                    radius: 16
                    color: swatch.modelData
                    border.color: swatch.marked ? Theme.accent : Theme.line
                    border.width: swatch.marked ? 3 : 1
                    FocusRing { parent: swatch; control: swatch }
                }
            }
        }
    }
}
