#pragma once
// Which conversation the chat state shows: opening one (what is cached shows
// at once, then the service's copy), going back to the draft, and the deletes.
// Owned by the chat state (`ChatController::opener`), which keeps the
// `OpenConversation` it changes, shows it and notifies on `changed`.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <optional>

#include "api/api_exception.h"
#include "chat/open_conversation.h"

namespace tavro {

class ApiClient;
class ComposerState;
class ConversationListController;
class MessageCache;
class PublicationsController;
class RefusalNotices;
class ReplySessionController;
class WorkspaceController;

class ConversationOpener : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by the chat state")

 public:
  /// The parts opening and deleting change.
  struct Parts {
    ApiClient& api;
    ConversationListController& conversations;
    MessageCache& cache;
    ComposerState& composer;
    WorkspaceController& workspace;
    RefusalNotices& notices;
    ReplySessionController& replies;
    PublicationsController& publications;
    OpenConversation& open;
  };
  ConversationOpener(Parts parts, QObject* parent);

  /// Opens a conversation: what is cached shows at once, then the service's copy.
  QCoro::Task<> openConversation(QString id);
  Q_INVOKABLE void open(const QString& id);
  /// Back to the draft, to be created in `projectId` when given.
  void newConversation(std::optional<QString> projectId = std::nullopt);
  Q_INVOKABLE void leaveDraftProject();
  /// Throws ApiException; nothing local changes then.
  QCoro::Task<> deleteConversation(QString id);
  QCoro::Task<> deleteAllConversations();
  /// After the project was deleted on the service (the draft lets it go too).
  void removeProject(const QString& id);
  /// The draft was created on the service as this conversation.
  void adoptCreated(const QString& id) { opened_.adoptCreated(id); }
  void clearLoadError() { opened_.clearLoadError(); }
  /// Answers that arrive later change nothing.
  void dispose() { disposed_ = true; }

 signals:
  /// The open conversation or what it shows changed.
  void changed();

 private:
  void forgetOpen();

  Parts in_;
  OpenConversation& opened_;
  bool disposed_ = false;
};

}  // namespace tavro
