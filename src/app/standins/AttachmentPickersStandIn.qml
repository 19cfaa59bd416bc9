import QtQuick
import Tavro

// STAND-IN for the attachment pickers, the guest's attachment sheet and
// dropped files, until the attachment work lands: the composer hands its
// choices here. Nothing is picked yet.
QtObject {
    property ChatController chat: null

    /// An attach-menu choice (ComposerController.AttachChoice): files, media, YouTube.
    function pick(choice) {}
    /// Files dropped on the chat pane, for the composer's attachments.
    function addFiles(files) {}
    /// The sheet that invites a guest to create an account to attach files.
    function showUpsell() {}
}
