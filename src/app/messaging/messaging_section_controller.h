#pragma once
// The messaging page: the channels of the account, a pairing link per
// channel (polled every 4 s while one is pending and the page is shown),
// unlinking, and the channel's conversation.

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "messaging/messaging_channel_list_model.h"
#include "messaging/messaging_records.h"
#include "util/clock.h"
#include "services/session_controller.h"

namespace tavro {

class ConversationOpener;

class MessagingSectionController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// Opens a channel's conversation.
  Q_PROPERTY(tavro::ConversationOpener* opener READ opener WRITE setOpener NOTIFY openerChanged)
  Q_MOC_INCLUDE("chat/conversation_opener.h")
  /// The page is on screen: polls run only then.
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
  /// A progress indicator: no overview yet and loading.
  Q_PROPERTY(bool showsLoading READ showsLoading NOTIFY viewChanged)
  /// The failure card: no overview and not loading.
  Q_PROPERTY(bool showsFailure READ showsFailure NOTIFY viewChanged)
  /// The channels (an overview was loaded).
  Q_PROPERTY(bool showsChannels READ showsChannels NOTIFY viewChanged)
  /// The overview lists no channel.
  Q_PROPERTY(bool noChannels READ noChannels NOTIFY viewChanged)
  /// The failure card's text.
  Q_PROPERTY(QString failureText READ failureText NOTIFY viewChanged)
  /// A link or unlink request is in flight (Link, New link and Unlink are off).
  Q_PROPERTY(bool busy READ busy NOTIFY viewChanged)
  Q_PROPERTY(tavro::MessagingChannelListModel* channels READ channels CONSTANT)

 public:
  static constexpr std::chrono::milliseconds kPollInterval{4000};

  explicit MessagingSectionController(QObject* parent = nullptr);
  ~MessagingSectionController() override;

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  ConversationOpener* opener() const;
  void setOpener(ConversationOpener* opener);
  bool shown() const { return shown_; }
  void setShown(bool shown);
  bool showsLoading() const { return !overview_ && loading_; }
  bool showsFailure() const { return !overview_ && !loading_; }
  bool showsChannels() const { return overview_.has_value(); }
  bool noChannels() const { return overview_ && overview_->channels().isEmpty(); }
  QString failureText() const;
  bool busy() const { return busyChannel_.has_value(); }
  MessagingChannelListModel* channels() const { return channels_; }

  /// The first load (once the session is set).
  Q_INVOKABLE void begin();
  Q_INVOKABLE void retry();
  Q_INVOKABLE void link(const QString& channel);
  /// After the person confirmed.
  Q_INVOKABLE void unlink(const QString& channel);
  Q_INVOKABLE void copy(const QString& channel);
  Q_INVOKABLE void reopen(const QString& channel);
  Q_INVOKABLE void openConversation(const QString& channel);
  Q_INVOKABLE QString unlinkTitle(const QString& channel) const;
  Q_INVOKABLE QString unlinkBody(const QString& channel) const;
  /// The app came back to the foreground.
  Q_INVOKABLE void foregrounded();

  QCoro::Task<> load(bool quiet);
  QCoro::Task<> linkTask(QString channel);
  QCoro::Task<> unlinkTask(QString channel);
  /// The channels with a pending link, in the order they were handed out.
  QStringList pendingChannels() const { return pendingOrder_; }
  bool polling() const { return timerActive(poll_); }

 signals:
  void sessionChanged();
  void openerChanged();
  void shownChanged();
  void viewChanged();

 private:
  void schedulePoll();
  void rebuild();
  QString nameOf(const QString& channel) const;
  void setBusy(std::optional<QString> channel);
  void dropPending(const QString& channel);

  QPointer<SessionController> session_;
  QPointer<ConversationOpener> opener_;
  MessagingChannelListModel* channels_;
  bool shown_ = true;
  bool begun_ = false;
  std::optional<MessagingOverview> overview_;
  std::optional<QString> error_;
  bool loading_ = true;
  std::optional<QString> busyChannel_;
  QMap<QString, MessagingLink> pending_;
  QStringList pendingOrder_;
  std::unique_ptr<Timer> poll_;
};

}  // namespace tavro
