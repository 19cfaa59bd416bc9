import QtQuick
import Tavro.Chat
import Tavro.Core
import Tavro.Publishing

// The chat screen's publish flow and the sheets it opens: the site-name
// step, the account sheet for a guest and the publication sheet.
Item {
    id: flow

    property ChatController chat
    /// A guest chose to create an account or log in.
    signal accountRequested()
    readonly property alias nameStep: step
    readonly property alias accountSheet: account
    readonly property alias publicationSheet: sheet

    function start(messageId) { flowState.start(messageId) }

    PublishFlowController {
        id: flowState
        publications: flow.chat ? flow.chat.publications : null
        messages: flow.chat ? flow.chat.messages : null
        guest: flow.chat ? flow.chat.guest : false
        onAccountSheetRequested: account.open()
        onNameStepRequested: (messageKey) => step.start(messageKey)
        onSheetRequested: (messageKey, celebrate, updated) => sheet.show(messageKey, celebrate, updated)
    }

    SiteNameStep {
        id: step
        publications: flow.chat ? flow.chat.publications : null
        messages: flow.chat ? flow.chat.messages : null
        conversations: flow.chat ? flow.chat.conversations : null
        conversationId: flow.chat ? flow.chat.currentId : ""
        onFinished: (messageKey, accountRequired) => flowState.stepFinished(messageKey, accountRequired)
    }

    PublishAccountSheet {
        id: account
        onAccountRequested: flow.accountRequested()
    }

    PublicationSheet {
        id: sheet
        publications: flow.chat ? flow.chat.publications : null
        messages: flow.chat ? flow.chat.messages : null
    }
}
