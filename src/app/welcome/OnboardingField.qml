import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Welcome

// A one-line field of onboarding with an optional message under it.
ColumnLayout {
    id: field

    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias maximumLength: input.maximumLength
    /// The element key, carried by the field itself.
    property string key
    property string errorText
    property bool focusOnArrival: false

    signal textEdited()
    signal accepted()

    spacing: 6

    TextField {
        id: input
        Layout.fillWidth: true
        objectName: field.key
        font: Theme.uiFont(16)
        Accessible.name: placeholderText
        onTextEdited: field.textEdited()
        onAccepted: field.accepted()
        Component.onCompleted: if (field.focusOnArrival) Qt.callLater(() => input.forceActiveFocus())
    }
    FieldError {
        Layout.fillWidth: true
        visible: field.errorText !== ""
        text: field.errorText
        maximumLineCount: 3
    }
}
