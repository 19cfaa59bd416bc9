#pragma once
// The support page: the person's conversations with the support team, one
// thread with its reply box, and the form for a new one.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>

#include "messaging/support_message_list_model.h"
#include "messaging/support_ticket_list_model.h"
#include "messaging/support_records.h"
#include "services/settings_drafts.h"
#include "util/shown_names.h"
#include "services/session_controller.h"

namespace tavro {


class SupportSectionController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// Where the unsent subject, message and replies are kept; a page made
  /// again opens on the unsent message.
  Q_PROPERTY(tavro::SettingsDrafts* drafts READ drafts WRITE setDrafts NOTIFY draftsChanged)
  /// Which of the three views shows.
  Q_PROPERTY(tavro::SupportSectionController::View view READ view NOTIFY viewChanged)
  /// The view as flags, for QML.
  Q_PROPERTY(bool showsList READ showsList NOTIFY viewChanged)
  Q_PROPERTY(bool showsThread READ showsThread NOTIFY viewChanged)
  Q_PROPERTY(bool showsCompose READ showsCompose NOTIFY viewChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY viewChanged)
  Q_PROPERTY(bool sending READ sending NOTIFY viewChanged)
  /// The list's card: a progress indicator, the failure text, the empty text, or rows.
  Q_PROPERTY(bool listLoading READ listLoading NOTIFY viewChanged)
  Q_PROPERTY(bool listFailed READ listFailed NOTIFY viewChanged)
  Q_PROPERTY(bool listEmpty READ listEmpty NOTIFY viewChanged)
  Q_PROPERTY(QString failureText READ failureText NOTIFY viewChanged)
  /// The open ticket's subject, its number and status, and whether it is closed.
  Q_PROPERTY(QString threadSubject READ threadSubject NOTIFY viewChanged)
  Q_PROPERTY(QString threadMeta READ threadMeta NOTIFY viewChanged)
  Q_PROPERTY(bool threadClosed READ threadClosed NOTIFY viewChanged)
  /// The three fields, held at their maximum length.
  Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY subjectChanged)
  Q_PROPERTY(QString body READ body WRITE setBody NOTIFY bodyChanged)
  Q_PROPERTY(QString reply READ reply WRITE setReply NOTIFY replyChanged)
  /// The service's messages under the subject and body fields.
  Q_PROPERTY(QString subjectError READ subjectError NOTIFY fieldErrorsChanged)
  Q_PROPERTY(QString bodyError READ bodyError NOTIFY fieldErrorsChanged)
  Q_PROPERTY(bool canSend READ canSend NOTIFY canSendChanged)
  Q_PROPERTY(bool canReply READ canReply NOTIFY canSendChanged)
  Q_PROPERTY(tavro::SupportTicketListModel* tickets READ tickets CONSTANT)
  Q_PROPERTY(tavro::SupportMessageListModel* messages READ messages CONSTANT)
  /// Say under the tickets (the thread's messages) that the list was cut; empty when whole.
  Q_PROPERTY(QString ticketsCutNote READ ticketsCutNote NOTIFY viewChanged)
  Q_PROPERTY(QString messagesCutNote READ messagesCutNote NOTIFY viewChanged)

 public:
  enum class View { list, thread, compose };
  Q_ENUM(View)
  static constexpr int kMaxSubject = 150;
  static constexpr int kMaxBody = 5000;
  /// The most of one message's body a bubble lays out (the team may write
  /// more than a message sent from here holds).
  static constexpr qsizetype kSupportBodyChars = 20'000;

  explicit SupportSectionController(QObject* parent = nullptr);

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  SettingsDrafts* drafts() const { return drafts_; }
  void setDrafts(SettingsDrafts* drafts);
  View view() const { return view_; }
  bool showsCompose() const { return view_ == View::compose; }
  bool showsThread() const { return view_ == View::thread && open_.has_value(); }
  bool showsList() const { return !showsCompose() && !showsThread(); }
  bool loading() const { return loading_; }
  bool sending() const { return sending_; }
  bool listLoading() const { return !tickets_ && loading_; }
  bool listFailed() const { return !tickets_ && !loading_; }
  bool listEmpty() const { return tickets_ && tickets_->isEmpty(); }
  QString failureText() const;
  QString threadSubject() const { return open_ ? isolatedName(open_->subject()) : QString(); }
  QString ticketsCutNote() const { return ticketsCutNote_; }
  QString messagesCutNote() const { return messagesCutNote_; }
  QString threadMeta() const;
  bool threadClosed() const { return open_ && open_->status() == SupportStatus::closed; }
  QString subject() const { return subject_; }
  void setSubject(const QString& text);
  QString body() const { return body_; }
  void setBody(const QString& text);
  QString reply() const { return reply_; }
  void setReply(const QString& text);
  QString subjectError() const { return subjectError_; }
  QString bodyError() const { return bodyError_; }
  bool canSend() const;
  bool canReply() const;
  SupportTicketListModel* tickets() const { return ticketRows_; }
  SupportMessageListModel* messages() const { return messageRows_; }

  static QString statusLabel(SupportStatus status);

  /// The first load, unless a guest.
  Q_INVOKABLE void begin();
  Q_INVOKABLE void retry();
  Q_INVOKABLE void compose();
  Q_INVOKABLE void openThread(qint64 number);
  Q_INVOKABLE void backToList();
  Q_INVOKABLE void sendReply();
  Q_INVOKABLE void send();

  QCoro::Task<> load();
  QCoro::Task<> openThreadTask(qint64 number);
  QCoro::Task<> sendReplyTask();
  QCoro::Task<> sendTask();
  const std::optional<QList<SupportTicket>>& ticketList() const { return tickets_; }

 signals:
  void sessionChanged();
  void draftsChanged();
  void viewChanged();
  void subjectChanged();
  void bodyChanged();
  void replyChanged();
  void fieldErrorsChanged();
  void canSendChanged();

 private:
  void rebuild();
  void setFieldErrors(QString subject, QString body);
  void putFirst(const SupportTicket& ticket);
  void keepDraft(const QString& key, const QString& text);
  QString replyKey() const;

  QPointer<SessionController> session_;
  QPointer<SettingsDrafts> drafts_;
  SupportTicketListModel* ticketRows_;
  SupportMessageListModel* messageRows_;
  View view_ = View::list;
  std::optional<QList<SupportTicket>> tickets_;
  std::optional<SupportTicket> open_;
  QString ticketsCutNote_, messagesCutNote_;
  std::optional<QString> error_;
  bool loading_ = false;
  bool sending_ = false;
  bool begun_ = false;
  QString subject_, body_, reply_;
  QString subjectError_, bodyError_;
};

}  // namespace tavro
