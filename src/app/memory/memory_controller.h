#pragma once
// The memory screen: what the assistant remembers, newest first; adding,
// editing, deleting (at once, put back on a refusal) and deleting all; the
// account's switch for memory. It reloads silently when a reply saved or
// forgot something, holds the reply session weakly and asks its page to
// leave when the session is no longer signed in.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <optional>

#include "api/api_exception.h"
#include "chat/reply_session_controller.h"
#include "chat/conversation_list_controller.h"
#include "services/session_controller.h"
#include "memory/memory_tile_list_model.h"

namespace tavro {

class MemoryController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// The reply session, followed for the reloads a reply asks for; the page leaves when it goes.
  Q_PROPERTY(tavro::ReplySessionController* replies READ replies WRITE setReplies NOTIFY repliesChanged)
  /// The conversation list, whose client calls and whose features give the limit.
  Q_PROPERTY(tavro::ConversationListController* conversations READ conversations WRITE setConversations NOTIFY
                 conversationsChanged)
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  Q_PROPERTY(tavro::MemoryController::Body body READ body NOTIFY viewChanged)
  Q_PROPERTY(QString errorText READ errorText NOTIFY viewChanged)
  /// "No memories", "1 memory", "{n} memories" (none while nothing is loaded).
  Q_PROPERTY(QString heading READ heading NOTIFY viewChanged)
  /// A loaded list with memories: the delete-all button shows.
  Q_PROPERTY(bool hasItems READ hasItems NOTIFY viewChanged)
  /// The account reports the "memory" capability: the switch shows.
  Q_PROPERTY(bool switchShown READ switchShown NOTIFY accountChanged)
  /// Memory is used (true when the capability is not reported).
  Q_PROPERTY(bool memoryEnabled READ memoryEnabled NOTIFY accountChanged)
  Q_PROPERTY(bool switching READ switching NOTIFY switchingChanged)
  /// The longest memory the dialog takes.
  Q_PROPERTY(int maxLength READ maxLength NOTIFY maxLengthChanged)
  Q_PROPERTY(tavro::MemoryTileListModel* tiles READ tiles CONSTANT)
  /// Says under the memories that the list was cut; empty when whole.
  Q_PROPERTY(QString cutNote READ cutNote NOTIFY viewChanged)

 public:
  enum class Body { Progress, Error, Empty, List };
  Q_ENUM(Body)

  /// Without the service's limits.
  static constexpr int kDefaultMaxLength = 500;

  explicit MemoryController(QObject* parent = nullptr);

  ReplySessionController* replies() const { return replies_; }
  void setReplies(ReplySessionController* replies);
  ConversationListController* conversations() const { return conversations_; }
  void setConversations(ConversationListController* conversations);
  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  Body body() const;
  QString errorText() const { return error_ ? error_->message() : QString(); }
  QString heading() const;
  bool hasItems() const { return loaded_ && tiles_->rowCount() > 0; }
  bool switchShown() const;
  bool memoryEnabled() const;
  bool switching() const { return switching_; }
  int maxLength() const;
  MemoryTileListModel* tiles() const { return tiles_; }
  QString cutNote() const;

  Q_INVOKABLE void start() { load(false); }
  Q_INVOKABLE void load(bool silent);
  QCoro::Task<> loadTask(bool silent);
  /// The dialog's text, blank counting as nothing.
  Q_INVOKABLE void add(const QString& content);
  QCoro::Task<> addTask(QString content);
  Q_INVOKABLE void edit(const QString& id, const QString& content);
  QCoro::Task<> editTask(QString id, QString content);
  /// After the page's confirmation.
  Q_INVOKABLE void remove(const QString& id);
  QCoro::Task<> removeTask(QString id);
  Q_INVOKABLE void clearAll();
  QCoro::Task<> clearAllTask();
  Q_INVOKABLE void setEnabled(bool enabled);
  QCoro::Task<> setEnabledTask(bool enabled);
  /// That memory's content for the edit dialog: up to `maxLength`, what the
  /// dialog keeps.
  Q_INVOKABLE QString contentOf(const QString& id) const;

 signals:
  void repliesChanged();
  void conversationsChanged();
  void sessionChanged();
  void viewChanged();
  void accountChanged();
  void switchingChanged();
  void maxLengthChanged();
  /// The page closes: the chat state went or the session signed out.
  void leave();

 private:
  void setItems(QList<Memory> items);
  void setSwitching(bool switching);

  QPointer<ReplySessionController> replies_;
  QPointer<ConversationListController> conversations_;
  QPointer<SessionController> session_;
  MemoryTileListModel* tiles_;
  bool loaded_ = false;
  /// The last list answer held more memories than are shown.
  bool cut_ = false;
  bool loading_ = true;
  std::optional<ApiException> error_;
  bool switching_ = false;
};

}  // namespace tavro
