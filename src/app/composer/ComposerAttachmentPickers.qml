import QtQuick
import Tavro.Chat
import Tavro.Composer
import Tavro.Core

// What the attach menu's choices open: the file and media pickers, the
// video-link dialog and, for a guest, the sheet that asks for an account.
Item {
    id: pickers

    property ChatController chat: null
    signal accountRequested()

    visible: false

    AttachmentPickController {
        id: picker
        chat: pickers.chat
        onUpsellRequested: upsell.open()
    }

    VideoLinkDialog {
        id: videoLink
        chat: pickers.chat
    }

    AttachmentUpsell {
        id: upsell
        onCreateAccount: {
            upsell.close()
            pickers.accountRequested()
        }
    }

    /// An attach-menu choice (ComposerController.AttachChoice).
    function pick(choice) {
        switch (choice) {
        case ComposerController.Files: picker.pick(AttachmentPickController.Files); break
        case ComposerController.Photos: picker.pick(AttachmentPickController.Photos); break
        case ComposerController.Camera: picker.pick(AttachmentPickController.Camera); break
        case ComposerController.Media: picker.pickMedia(AttachmentPickController.MediaFiles); break
        case ComposerController.Gallery: picker.pickMedia(AttachmentPickController.MediaGallery); break
        case ComposerController.Youtube: videoLink.open(); break
        }
    }
    /// Files dropped on the composer.
    function addFiles(files) { picker.drop(files) }
    function showUpsell() { upsell.open() }
}
