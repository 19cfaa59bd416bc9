import QtQuick
import QtQuick.Controls
import Tavro.Chat
import Tavro.Core
import Tavro.Projects

// The projects pages over the chat screen: the list ("projects") or one
// project ("project") first, then the pages and forms they open. Going back
// from the first page, or back to the chat, closes the whole stack.
StackView {
    id: stack
    objectName: "pages-projets"

    property ChatController chat: null
    property SessionController session: null
    /// "projects" or "project".
    property string startKey: "projects"
    /// The project of a "project" start.
    property string projectId
    signal closed()

    function pushProject(id) {
        return push(projectPage, { projectId: id })
    }
    /// The form: over `page` (a ProjectPageController) to edit, else to create.
    function pushForm(page) {
        return push(formPage, { page: page })
    }
    function back() {
        if (depth > 1) pop()
        else closed()
    }
    function backToChat() { closed() }

    Component.onCompleted: {
        if (startKey === "project") push(projectPage, { projectId: stack.projectId }, StackView.Immediate)
        else push(listPage, {}, StackView.Immediate)
    }

    Component {
        id: listPage
        ProjectsScreen {
            conversations: stack.chat ? stack.chat.conversations : null
            guest: stack.chat ? stack.chat.guest : false
            pages: stack
        }
    }
    Component {
        id: projectPage
        ProjectScreen { chat: stack.chat; session: stack.session; pages: stack }
    }
    Component {
        id: formPage
        ProjectFormScreen { conversations: stack.chat ? stack.chat.conversations : null; pages: stack }
    }
}
