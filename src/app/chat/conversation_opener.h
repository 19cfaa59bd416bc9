#pragma once
// Which conversation the chat state shows: opening one (what is cached shows
// at once, then the service's copy), going back to the draft, and the deletes.
// Owned by the chat state (`ChatController::opener`), which keeps the
// `OpenedConversation` it changes, shows it and notifies.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <optional>

#include "api/api_exception.h"

namespace tavro {

class ChatController;

/// The open conversation as the chat state shows it.
struct OpenedConversation {
  std::optional<QString> id;  ///< none while the draft is open
  std::optional<QString> draftProjectId;
  bool loading = false;  ///< being fetched and nothing of it is cached
  std::optional<ApiException> loadError;
};

class ConversationOpener : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by the chat state")

 public:
  ConversationOpener(ChatController& chat, OpenedConversation& opened);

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
  void adoptCreated(const QString& id) { opened_.id = id; }
  void clearLoadError() { opened_.loadError.reset(); }

 private:
  void forgetOpen();

  ChatController& chat_;
  OpenedConversation& opened_;
};

}  // namespace tavro
