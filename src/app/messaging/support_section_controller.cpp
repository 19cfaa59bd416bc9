/*
 * Runs the support page: a ticket list, one open thread and a form for a new ticket. Reads and
 * sends are coroutines that raise loading_ or sending_, call SupportApi, store the answer in
 * tickets_ or open_, and finish with rebuild(), which words the rows anew. What the person types
 * goes through the setters, which cut it to length and mirror it into the drafts, so unsent text
 * can be restored. After a wait the coroutines test a QPointer to the controller before touching
 * its members.
 */
#include "messaging/support_section_controller.h"

#include <QSet>

#include "api/api_exception.h"
#include "messaging/support_api.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "services/session_controller.h"
#include "util/last_active.h"
#include "util/format.h"

namespace tavro {

namespace {

const QString kSupportSeparator = QStringLiteral(" · ");

void supportSnack(const QString& text) { NoticeController::instance()->inform(text); }

}  // namespace

SupportSectionController::SupportSectionController(QObject* parent)
    : QObject(parent), ticketRows_(new SupportTicketListModel(this)), messageRows_(new SupportMessageListModel(this)) {
  // Row texts are worded when built, so they must be rebuilt in the new language.
  if (L10n* scope = L10n::instance()) connect(scope, &L10n::languageChanged, this, &SupportSectionController::rebuild);
}

void SupportSectionController::setSession(SessionController* session) {
  if (session_ == session) return;
  session_ = session;
  emit sessionChanged();
}

void SupportSectionController::setDrafts(SettingsDrafts* drafts) {
  if (drafts_ == drafts) return;
  drafts_ = drafts;
  emit draftsChanged();
  if (!drafts_) return;
  // A message begun before opens again, as it was left.
  const QString subject = drafts_->text(QStringLiteral("support/subject"));
  const QString body = drafts_->text(QStringLiteral("support/body"));
  // Only a new-ticket draft switches the view to the form; reply drafts wait until their thread is
  // opened.
  if (subject.isEmpty() && body.isEmpty()) return;
  setSubject(subject);
  setBody(body);
  view_ = View::compose;
  rebuild();
}

void SupportSectionController::keepDraft(const QString& key, const QString& text) {
  if (!drafts_) return;
  // Emptied text removes the entry instead of storing an empty one, so clearing a field also ends
  // its draft.
  if (text.isEmpty())
    drafts_->drop(key);
  else
    drafts_->keep(key, text);
}

// Each ticket has a draft of its own, for example "support/reply/42" for ticket 42. Without an
// open ticket there is no key.
QString SupportSectionController::replyKey() const {
  return open_ ? QStringLiteral("support/reply/") + QString::number(open_->number()) : QString();
}

QString SupportSectionController::statusLabel(SupportStatus status) {
  const AppLocalizations& l10n = AppLocalizations::of();
  switch (status) {
    case SupportStatus::waiting: return l10n.supportStatusWaiting();
    case SupportStatus::closed: return l10n.supportStatusClosed();
    case SupportStatus::open: break;
  }
  return l10n.supportStatusOpen();
}

QString SupportSectionController::failureText() const {
  return AppLocalizations::of().supportLoadFailed(error_.value_or(QString()));
}

QString SupportSectionController::threadMeta() const {
  if (!open_) return {};
  return AppLocalizations::of().supportTicketNumber(int(open_->number())) + kSupportSeparator +
         statusLabel(open_->status());
}

// The cut text is what gets compared and stored. When the field is full, one more typed character
// gives the same kept text, so only the signal goes out and the draft and canSend stay untouched.
// setBody() and setReply() work the same way.
void SupportSectionController::setSubject(const QString& text) {
  const QString kept = text.left(kMaxSubject);
  if (subject_ == kept) {
    if (kept != text) emit subjectChanged();  // the field takes the kept text back
    return;
  }
  subject_ = kept;
  keepDraft(QStringLiteral("support/subject"), subject_);
  emit subjectChanged();
  emit canSendChanged();
}

void SupportSectionController::setBody(const QString& text) {
  const QString kept = text.left(kMaxBody);
  if (body_ == kept) {
    if (kept != text) emit bodyChanged();
    return;
  }
  body_ = kept;
  keepDraft(QStringLiteral("support/body"), body_);
  emit bodyChanged();
  emit canSendChanged();
}

void SupportSectionController::setReply(const QString& text) {
  const QString kept = text.left(kMaxBody);
  if (reply_ == kept) {
    if (kept != text) emit replyChanged();
    return;
  }
  reply_ = kept;
  // A reply without an open ticket has no draft key to be stored under.
  if (open_) keepDraft(replyKey(), reply_);
  emit replyChanged();
  emit canSendChanged();
}

bool SupportSectionController::canSend() const {
  // Text of blanks alone cannot be sent, matching the trimming done in sendTask().
  return !sending_ && !subject_.trimmed().isEmpty() && !body_.trimmed().isEmpty();
}

bool SupportSectionController::canReply() const { return !sending_ && open_ && !reply_.trimmed().isEmpty(); }

void SupportSectionController::begin() {
  if (begun_ || !session_) return;
  begun_ = true;
  // Guests get no automatic load, and begun_ is already set, so a later begin() does not load
  // either; retry() still can.
  if (session_->isGuest()) return;
  (void)load();
}

void SupportSectionController::retry() { (void)load(); }

void SupportSectionController::compose() {
  view_ = View::compose;
  rebuild();
}

void SupportSectionController::openThread(qint64 number) {
  // The list load raises loading_ too, so a ticket cannot be opened while the list is being read
  // or another thread is on its way.
  if (loading_) return;
  (void)openThreadTask(number);
}

void SupportSectionController::backToList() {
  // Leaving is refused while sending, as the running task writes open_ when its answer arrives.
  // reply_ is not cleared here; the next openThreadTask() replaces it.
  if (sending_) return;
  view_ = View::list;
  open_.reset();
  setFieldErrors({}, {});
  rebuild();
}

void SupportSectionController::sendReply() {
  if (!canReply()) return;
  (void)sendReplyTask();
}

void SupportSectionController::send() {
  if (!canSend()) return;
  (void)sendTask();
}

QCoro::Task<> SupportSectionController::load() {
  if (!session_) co_return;
  QPointer<SupportSectionController> self(this);
  loading_ = true;
  // Only the error is reset: a list loaded earlier stays in place, also when this load fails.
  error_.reset();
  rebuild();
  try {
    QCoro::Task<QList<SupportTicket>> call = SupportApi(session_->api()).supportTickets();
    QList<SupportTicket> list = co_await std::move(call);
    if (!self) co_return;
    tickets_ = std::move(list);
  } catch (const ApiException& error) {
    if (!self) co_return;
    error_ = error.message();
  }
  loading_ = false;
  rebuild();
}

QCoro::Task<> SupportSectionController::openThreadTask(qint64 number) {
  if (!session_) co_return;
  QPointer<SupportSectionController> self(this);
  loading_ = true;
  rebuild();
  try {
    QCoro::Task<SupportTicket> call = SupportApi(session_->api()).supportTicket(number);
    SupportTicket ticket = co_await std::move(call);
    if (!self) co_return;
    // open_ has to be set before the draft is fetched, because both replyKey() and setReply() take
    // the ticket number from it. The other way round, the text would be looked up and kept under
    // the previous ticket.
    open_ = ticket;
    view_ = View::thread;
    // A reply begun in this conversation before comes back.
    setReply(drafts_ ? drafts_->text(replyKey()) : QString());
    // The list's copy is replaced in place, so its row picks up the fresh status and unread flag
    // without changing position.
    if (tickets_)
      for (SupportTicket& listed : *tickets_)
        if (listed.number() == ticket.number()) listed = ticket;
  } catch (const ApiException& error) {
    if (!self) co_return;
    if (!error.endsSession()) supportSnack(AppLocalizations::of().actionFailed(error.message()));
  }
  loading_ = false;
  rebuild();
}

// Moves a ticket with new activity to the top and drops its older copy: with 3, 5, 8 listed, an
// answer for 5 gives 5, 3, 8. If no list was loaded, it starts one with this ticket alone.
void SupportSectionController::putFirst(const SupportTicket& ticket) {
  QList<SupportTicket> list{ticket};
  if (tickets_)
    for (const SupportTicket& listed : *tickets_)
      if (listed.number() != ticket.number()) list.append(listed);
  tickets_ = std::move(list);
}

QCoro::Task<> SupportSectionController::sendReplyTask() {
  if (!session_ || !open_) co_return;
  QPointer<SupportSectionController> self(this);
  sending_ = true;
  emit canSendChanged();
  rebuild();
  try {
    // Sent, the reply is no draft any more, even if the page went meanwhile.
    QPointer<SettingsDrafts> drafts = drafts_;
    // Key and drafts pointer are taken before the wait, so the draft can be dropped afterwards
    // without touching this controller, which may be gone.
    const QString draftKey = replyKey();
    QCoro::Task<SupportTicket> call = SupportApi(session_->api()).replySupportTicket(open_->number(), reply_.trimmed());
    SupportTicket ticket = co_await std::move(call);
    if (drafts) drafts->drop(draftKey);
    if (!self) co_return;
    // Cleared while open_ still holds the ticket that was answered. On failure this is not
    // reached, so the typed reply and its draft remain.
    setReply({});
    open_ = ticket;
    putFirst(ticket);
  } catch (const ApiException& error) {
    if (!self) co_return;
    if (!error.endsSession())
      supportSnack(AppLocalizations::of().actionFailed(error.fieldError(QStringLiteral("body")).value_or(error.message())));
  }
  sending_ = false;
  emit canSendChanged();
  rebuild();
}

QCoro::Task<> SupportSectionController::sendTask() {
  if (!session_) co_return;
  QPointer<SupportSectionController> self(this);
  sending_ = true;
  // Errors from the previous attempt go before the new one starts.
  setFieldErrors({}, {});
  emit canSendChanged();
  rebuild();
  try {
    QPointer<SettingsDrafts> drafts = drafts_;
    QCoro::Task<SupportTicket> call = SupportApi(session_->api()).openSupportTicket(subject_.trimmed(), body_.trimmed());
    SupportTicket ticket = co_await std::move(call);
    // Comes before the test of self: the ticket exists by now, and a draft left behind would
    // reopen the form with text already sent.
    if (drafts) {
      drafts->drop(QStringLiteral("support/subject"));
      drafts->drop(QStringLiteral("support/body"));
    }
    if (!self) co_return;
    setSubject({});
    setBody({});
    open_ = ticket;
    view_ = View::thread;
    // The answer is put into the list directly, so no reload is needed to show the new ticket
    // there.
    putFirst(ticket);
    supportSnack(AppLocalizations::of().supportSent());
  } catch (const ApiException& error) {
    if (!self) co_return;
    if (!error.endsSession()) {
      const QString subjectError = error.fieldError(QStringLiteral("subject")).value_or(QString());
      const QString bodyError = error.fieldError(QStringLiteral("body")).value_or(QString());
      // An error tied to a field is shown at that field and replaces the notice: with a message
      // for the subject only, the body's error stays empty and no notice appears. The notice is
      // for errors that name neither field.
      if (subjectError.isEmpty() && bodyError.isEmpty())
        supportSnack(AppLocalizations::of().actionFailed(error.message()));
      else
        setFieldErrors(subjectError, bodyError);
    }
  }
  sending_ = false;
  emit canSendChanged();
  rebuild();
}

void SupportSectionController::setFieldErrors(QString subject, QString body) {
  // Nothing is emitted when both texts are unchanged, as when clearing errors that are already
  // empty.
  if (subjectError_ == subject && bodyError_ == body) return;
  subjectError_ = std::move(subject);
  bodyError_ = std::move(body);
  emit fieldErrorsChanged();
}

// Builds both row lists from tickets_ and open_ whichever view is showing. Without an open ticket
// the message list becomes empty.
void SupportSectionController::rebuild() {
  const AppLocalizations& l10n = AppLocalizations::of();
  QList<SupportTicketRowView> rows;
  QSet<QString> keys;
  if (tickets_)
    for (const SupportTicket& ticket : *tickets_) {
      if (rows.size() >= kMaxSupportEntries) break;
      SupportTicketRowView row;
      row.number = ticket.number();
      // The model tells rows apart by key, so repeated numbers are made distinct: three tickets
      // numbered 7 get "7", "7+" and "7++". Messages below follow the same rule.
      row.key = QString::number(ticket.number());
      while (keys.contains(row.key)) row.key += u'+';
      keys.insert(row.key);
      row.subject = isolatedName(ticket.subject());
      QStringList meta{l10n.supportTicketNumber(int(ticket.number())), statusLabel(ticket.status())};
      if (ticket.lastActivityAt()) meta << formatLastActive(l10n, *ticket.lastActivityAt());
      row.meta = meta.join(kSupportSeparator);
      row.unread = ticket.unread();
      rows.append(std::move(row));
    }
  ticketRows_->assign(std::move(rows));
  QList<SupportMessageRowView> messages;
  QSet<QString> messageKeys;
  if (open_)
    for (const SupportMessage& message : open_->messages()) {
      if (messages.size() >= kMaxSupportEntries) break;
      SupportMessageRowView row;
      row.id = message.id();
      row.key = QString::number(message.id());
      while (messageKeys.contains(row.key)) row.key += u'+';
      messageKeys.insert(row.key);
      QStringList header{message.fromSupport() ? l10n.supportAuthorTeam() : l10n.orgYou()};
      // A message's time, not a device's "active …" wording.
      if (message.createdAt()) header << formatSentAt(l10n, *message.createdAt());
      row.header = header.join(kSupportSeparator);
      row.body = shownText(message.body(), kSupportBodyChars);
      row.fromSupport = message.fromSupport();
      for (const SupportAttachment& attachment : message.attachments()) {
        // The records hold up to one name more than the limit of 20; meeting that 21st puts an
        // ellipsis after the 20 names shown.
        if (row.attachments.size() >= kMaxSupportAttachments) {
          row.attachments << QString(QChar(0x2026));
          break;
        }
        row.attachments << isolatedName(attachment.name());
      }
      messages.append(std::move(row));
    }
  messageRows_->assign(std::move(messages));
  // Compares the stored size and not the row count, which stops at the limit: 2001 stored tickets
  // give 2000 rows and the note, exactly 2000 give no note.
  const bool ticketsCut = tickets_ && tickets_->size() > kMaxSupportEntries;
  const bool messagesCut = open_ && open_->messages().size() > kMaxSupportEntries;
  ticketsCutNote_ = ticketsCut ? listCutNote(l10n, kMaxSupportEntries) : QString();
  messagesCutNote_ = messagesCut ? listCutNote(l10n, kMaxSupportEntries) : QString();
  emit viewChanged();
}

}  // namespace tavro

#include "moc_support_section_controller.cpp"
