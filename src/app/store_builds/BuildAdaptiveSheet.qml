import QtQuick
import Tavro.Core
import Tavro.StoreBuilds

// How a store-build form shows: a bottom sheet below 640 wide, else a
// dialog no wider than `maxWidth` (560 unless the caller says). `finish`
// closes it with a result; any other way of closing answers null.
AdaptiveSheet {
    id: sheet
    maxWidth: 560
    property var resultHandler: null
    property bool answered: false

    function openWith(onResult) {
        resultHandler = onResult || null
        answered = false
        open()
    }
    function finish(result) {
        answered = true
        close()
        if (resultHandler) resultHandler(result === undefined ? null : result)
    }
    onClosed: if (!answered && resultHandler) resultHandler(null)
}
