import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// A label grouping the cards that follow, with an optional text button at its end.
RowLayout {
    id: label
    property string text
    property string buttonText
    signal buttonClicked()

    width: parent ? parent.width : implicitWidth
    spacing: 8
    Text {
        Layout.fillWidth: true
        Layout.topMargin: 12
        text: label.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        font: Theme.displayFont(17)
        color: Theme.ink
    }
    TextButton {
        visible: label.buttonText !== ""
        text: label.buttonText
        onClicked: label.buttonClicked()
    }
}
