#pragma once
// The tasks screen: loads the account's automations, reloads silently when
// a reply in the chat created or changed one and every 5 s while one runs,
// and runs, pauses, resumes and deletes them. It holds the session's client,
// the reply session and the opener weakly and asks its page to leave when
// the opener goes with its chat state (signed out).

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <chrono>
#include <memory>
#include <optional>

#include "api/api_exception.h"
#include "automations/automation_tile_list_model.h"
#include "models/automations.h"
#include "util/clock.h"
#include "api/api_client.h"
#include "chat/conversation_opener.h"
#include "chat/reply_session_controller.h"

namespace tavro {

class AutomationEditorController;

class AutomationsController : public QObject {
  Q_OBJECT
  Q_MOC_INCLUDE("automations/automation_editor_controller.h")
  QML_ELEMENT

  Q_MOC_INCLUDE("api/api_client.h")
  Q_MOC_INCLUDE("chat/conversation_opener.h")
  Q_MOC_INCLUDE("chat/reply_session_controller.h")
  /// The session's client, for the automations' calls.
  Q_PROPERTY(tavro::ApiClient* api READ api WRITE setApi NOTIFY apiChanged)
  /// Opens an automation's conversation; the page leaves when it goes.
  Q_PROPERTY(tavro::ConversationOpener* opener READ opener WRITE setOpener NOTIFY openerChanged)
  /// Its replies that created or changed an automation reload the list.
  Q_PROPERTY(tavro::ReplySessionController* replies READ replies WRITE setReplies NOTIFY repliesChanged)
  /// What the body shows under the intro card.
  Q_PROPERTY(tavro::AutomationsController::Body body READ body NOTIFY viewChanged)
  /// The failed first load's text.
  Q_PROPERTY(QString errorText READ errorText NOTIFY viewChanged)
  /// The add button and the empty state's create button are offered.
  Q_PROPERTY(bool mayAdd READ mayAdd NOTIFY viewChanged)
  /// "{used} of {limit} on your plan", empty for none.
  Q_PROPERTY(QString usageText READ usageText NOTIFY viewChanged)
  /// Unavailable or limit reached, empty for none.
  Q_PROPERTY(QString noticeText READ noticeText NOTIFY viewChanged)
  Q_PROPERTY(tavro::AutomationTileListModel* tiles READ tiles CONSTANT)
  /// Says under the tasks that the list was cut; empty when whole.
  Q_PROPERTY(QString cutNote READ cutNote NOTIFY viewChanged)

 public:
  enum class Body { Progress, Error, Empty, List };
  Q_ENUM(Body)

  static constexpr std::chrono::milliseconds kPollInterval{5000};

  explicit AutomationsController(QObject* parent = nullptr);
  ~AutomationsController() override;

  ApiClient* api() const { return api_; }
  void setApi(ApiClient* api);
  ConversationOpener* opener() const { return opener_; }
  void setOpener(ConversationOpener* opener);
  ReplySessionController* replies() const { return replies_; }
  void setReplies(ReplySessionController* replies);
  Body body() const;
  QString errorText() const { return error_ ? error_->message() : QString(); }
  bool mayAdd() const;
  QString usageText() const;
  QString noticeText() const;
  AutomationTileListModel* tiles() const { return tiles_; }
  QString cutNote() const;
  const std::optional<AutomationList>& list() const { return list_; }
  bool polling() const { return timerActive(poll_); }

  /// The first load, with progress.
  Q_INVOKABLE void start() { load(false); }
  /// The error's retry (with progress) and pull to refresh (silent).
  Q_INVOKABLE void load(bool silent);
  QCoro::Task<> loadTask(bool silent);
  /// The menu's action words for that automation.
  Q_INVOKABLE QStringList menuActions(const QString& id) const;
  /// "run", "pause" or "resume" on that automation.
  Q_INVOKABLE void act(const QString& id, const QString& action);
  QCoro::Task<> actTask(QString id, QString action);
  /// After the page's confirmation.
  Q_INVOKABLE void remove(const QString& id);
  QCoro::Task<> removeTask(QString id);
  /// Gives the editor that automation (an empty id: a new one) and the time zone.
  Q_INVOKABLE void prepareEditor(tavro::AutomationEditorController* editor, const QString& id) const;
  /// The editor saved: says so and reloads.
  Q_INVOKABLE void editorSaved();
  /// Leaves the page and opens the automation's conversation.
  Q_INVOKABLE void openConversation(const QString& id);

 signals:
  void apiChanged();
  void openerChanged();
  void repliesChanged();
  void viewChanged();
  /// The page closes: its chat state went, or a conversation opens.
  void leave();

 private:
  /// The client and the chat state's parts are there (they go with the session).
  bool live() const { return api_ && opener_ && replies_; }
  void schedulePoll();
  void setList(AutomationList list);
  void setLoading(bool loading);
  void replace(const Automation& automation);

  QPointer<ApiClient> api_;
  QPointer<ConversationOpener> opener_;
  QPointer<ReplySessionController> replies_;
  AutomationTileListModel* tiles_;
  std::optional<AutomationList> list_;
  std::optional<ApiException> error_;
  bool loading_ = true;
  std::unique_ptr<Timer> poll_;
};

}  // namespace tavro
