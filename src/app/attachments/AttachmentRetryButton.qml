import QtQuick
import QtQuick.Controls
import Tavro.Attachments
import Tavro.Core

// The retry glyph of a failed upload, in a round touch area.
Item {
    id: button
    property color color: Theme.ink
    signal tapped()

    width: 32
    height: 32
    Accessible.role: Accessible.Button
    Accessible.name: L10n.l10n.attachRetry
    Accessible.onPressAction: button.tapped()
    PlainToolTip {
        visible: hover.hovered
        text: L10n.l10n.attachRetry
    }
    HoverHandler { id: hover }
    TavroIcon { anchors.centerIn: parent; name: "retry"; size: 18; color: button.color }
    TapHandler { onTapped: button.tapped() }
}
