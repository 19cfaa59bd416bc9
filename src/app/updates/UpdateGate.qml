import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Updates

// Everything the program shows, the required-update screen instead of it, or
// the offer banner over it; also the offer dialog of the settings' check.
Item {
    id: gate
    objectName: "porte-mise-a-jour"

    default property alias content: holder.data
    property UpdateController controller: Updates.controller

    readonly property bool required: gate.controller !== null
                                     && gate.controller.required

    Item {
        id: holder
        anchors.fill: parent
        visible: !gate.required
        enabled: !gate.required
    }

    UpdateOfferBanner {
        controller: gate.controller
        visible: gate.controller !== null && !gate.required && gate.controller.showOffer
        z: 5
        readonly property bool wide: gate.width >= 700
        y: 12
        width: Math.min(400, gate.width - 24)
        x: wide ? (TavroApp.rightToLeft ? 12 : gate.width - width - 12) : (gate.width - width) / 2
    }

    UpdateAvailableDialog {
        id: offerDialog
        controller: gate.controller
    }

    Connections {
        target: gate.controller
        function onOfferDialogRequested() { offerDialog.open() }
    }

    // Above the window's pages and every popup: nothing else can be reached.
    Popup {
        id: requiredPopup
        parent: Overlay.overlay
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        z: 1000
        padding: 0
        modal: true
        focus: true
        visible: gate.required
        closePolicy: Popup.NoAutoClose
        Overlay.modal: Item {}
        background: Rectangle { color: Theme.background }
        enter: null
        exit: null

        contentItem: Loader {
            id: requiredLoader
            active: gate.required
            focus: true
            sourceComponent: UpdateRequiredScreen {
                controller: gate.controller
            }
            onLoaded: gate.holdTheKeys()
        }
        onOpened: gate.holdTheKeys()
    }

    // The screen's button takes the keys as the screen shows, whatever had
    // them before, so Tab, Space and Return work without a click first.
    function holdTheKeys() {
        if (gate.required && requiredLoader.item) requiredLoader.item.takeFocus()
    }
}
