import QtQuick
import Tavro.Core
import Tavro.Guest

// What a free account adds, in order: a glyph and the catalog key of its text.
ListModel {
    ListElement { glyph: "globe"; textKey: "guestPerkCreations" }
    ListElement { glyph: "chat"; textKey: "guestPerkMessages" }
    ListElement { glyph: "app"; textKey: "guestPerkDevices" }
    ListElement { glyph: "file"; textKey: "guestPerkFiles" }
    ListElement { glyph: "brain"; textKey: "guestPerkMemory" }
}
