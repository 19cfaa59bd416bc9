import QtQuick
import QtQuick.Layouts
import Tavro.Capabilities
import Tavro.Core

// One device capability: a switch when usable, else a lock and its note.
Item {
    id: row

    required property int index
    required property string capability
    required property string glyph
    required property string title
    required property string detail
    required property string note
    required property bool usable
    required property bool switchedOn
    signal changeAsked(string key, bool value)

    objectName: "capacite-appareil-" + capability
    Layout.fillWidth: true
    implicitHeight: inner.implicitHeight

    SwitchRow {
        id: inner
        width: row.width
        divider: row.index > 0
        glyph: row.glyph
        title: row.title
        description: row.detail
        note: row.note
        switchedOn: row.switchedOn
        locked: !row.usable
        onToggled: (value) => row.changeAsked(row.capability, value)
    }
}
