/*
 * Keeps the account's memories in one tile model and sends each change through `MemoryApi`. The
 * plain methods start a coroutine and drop its task, so failures surface as notices or as
 * `error_`, not to the caller. Code that resumes after a `co_await` checks a weak `self` first,
 * because the page may have destroyed the controller meanwhile. Whatever changes the list ends in
 * `setItems`, which also tells the view.
 */
#include "memory/memory_controller.h"

#include <algorithm>

#include "api/memory_api.h"
#include "l10n/app_localizations.h"
#include "services/notice_controller.h"
#include "models/record_lists.h"
#include "util/format.h"
#include "util/logging.h"
#include "util/shown_names.h"

namespace tavro {

namespace {

QString savedFailedText(const ApiException& refused) { return AppLocalizations::of().saveFailed(refused.message()); }

// A memory named in a message: its first line, cut short.
QString memoryShortName(const QString& content) {
  constexpr int kShown = 60;
  // Bounding to 4 × 60 = 240 first keeps the split and the white space clean-up off a very long
  // memory.
  const QString line = boundedText(content, kShown * 4).section(QLatin1Char('\n'), 0, 0).simplified();
  // A line of 60 characters stays whole; one of 75 is bounded to 59.
  return isolatedName(line.size() > kShown ? boundedText(line, kShown - 1) : line);
}

}  // namespace

MemoryController::MemoryController(QObject* parent) : QObject(parent), tiles_(new MemoryTileListModel(this)) {}

void MemoryController::setReplies(ReplySessionController* replies) {
  if (replies_ == replies) return;
  // Without this the former session would still trigger reloads, and its end would close the page.
  if (replies_) disconnect(replies_, nullptr, this, nullptr);
  replies_ = replies;
  if (replies) {
    // Silent, so the list on screen stays while the new one is fetched.
    connect(replies, &ReplySessionController::memoryChanged, this, [this] { load(true); });
    connect(replies, &QObject::destroyed, this, &MemoryController::leave);
  }
  emit repliesChanged();
}

void MemoryController::setConversations(ConversationListController* conversations) {
  if (conversations_ == conversations) return;
  if (conversations_) disconnect(conversations_, nullptr, this, nullptr);
  conversations_ = conversations;
  if (conversations)
    connect(conversations, &ConversationListController::featuresChanged, this, &MemoryController::maxLengthChanged);
  emit conversationsChanged();
  // The limit comes from the list's features, so a swap can change it without any
  // `featuresChanged`.
  emit maxLengthChanged();
}

void MemoryController::setSession(SessionController* session) {
  if (session_ == session) return;
  if (session_) disconnect(session_, nullptr, this, nullptr);
  session_ = session;
  if (session) {
    connect(session, &SessionController::userChanged, this, &MemoryController::accountChanged);
    connect(session, &SessionController::statusChanged, this, [this] {
      // Only a status change is followed here; setting a session that is already signed out emits
      // nothing.
      if (session_ && session_->status() != SessionController::Status::signedIn) emit leave();
    });
  }
  emit sessionChanged();
  // `switchShown` and `memoryEnabled` read through `session_`, so they must be read again too.
  emit accountChanged();
}

// The order matters: once a list is loaded it wins over progress and errors, so a reload never
// hides it. `loading_` starts true, which gives Progress before the first answer. The last line is
// reached, for example, when a silent first load was refused and left no error.
MemoryController::Body MemoryController::body() const {
  if (loaded_) return tiles_->rowCount() > 0 ? Body::List : Body::Empty;
  if (loading_) return Body::Progress;
  if (error_) return Body::Error;
  return Body::Empty;
}

QString MemoryController::heading() const {
  return AppLocalizations::of().memoryListTitle(loaded_ ? tiles_->rowCount() : 0);
}

QString MemoryController::cutNote() const {
  return cut_ ? listCutNote(AppLocalizations::of(), kMaxListEntries) : QString();
}

bool MemoryController::switchShown() const {
  return session_ && session_->user() && session_->user()->capabilities().supports(QStringLiteral("memory"));
}

bool MemoryController::memoryEnabled() const {
  // Also guards the next line, which dereferences the session and its user.
  if (!switchShown()) return true;
  return session_->user()->capabilities().memory();
}

int MemoryController::maxLength() const {
  if (!conversations_ || !conversations_->features()) return kDefaultMaxLength;
  const qint64 limit = conversations_->features()->limits().memoryMaxChars();
  // Zero or a negative limit means the default of 500. The cap is applied in 64 bits before the
  // cast, so 3,000,000,000 becomes 1,000,000 instead of overflowing an int.
  return limit > 0 ? int(std::min<qint64>(limit, 1'000'000)) : kDefaultMaxLength;
}

QString MemoryController::contentOf(const QString& id) const {
  // No more than the dialog keeps: it would lay the rest out before cutting it.
  const std::optional<Memory> memory = tiles_->find(id);
  return memory ? memory->content().left(maxLength()) : QString();
}

void MemoryController::setItems(QList<Memory> items) {
  // Nothing here sets this back to false, so from now on `body` depends on the row count alone.
  loaded_ = true;
  tiles_->assign(std::move(items));
  // Comes after the assignment, since heading, body and `hasItems` read the model's row count.
  emit viewChanged();
}

void MemoryController::setSwitching(bool switching) {
  if (switching_ == switching) return;
  switching_ = switching;
  emit switchingChanged();
}

void MemoryController::load(bool silent) { (void)loadTask(silent); }

QCoro::Task<> MemoryController::loadTask(bool silent) {
  // Returns before `loading_` is touched, so the body stays as it was.
  if (!conversations_) co_return;
  QPointer<MemoryController> self(this);
  if (!silent) {
    loading_ = true;
    error_.reset();
    emit viewChanged();
  }
  try {
    QCoro::Task<QList<Memory>> call = MemoryApi(conversations_->api()).memories();
    QList<Memory> items = co_await std::move(call);
    if (!self) co_return;
    // Done before the reversal, while the entries are still in the order the service sent; the
    // result decides whether `cutNote` has a text.
    cut_ = dropCutRecord(items);
    std::reverse(items.begin(), items.end());
    error_.reset();
    setItems(std::move(items));
  } catch (const ApiException& error) {
    if (!self) co_return;
    qCDebug(lcChat) << "Liste des souvenirs refusée :" << error.statusCode();
    // A failed silent reload leaves the view alone, and an error that ends the session is not
    // shown here.
    if (!silent && !error.endsSession()) error_ = error;
  }
  loading_ = false;
  emit viewChanged();
}

void MemoryController::add(const QString& content) { (void)addTask(content); }

QCoro::Task<> MemoryController::addTask(QString content) {
  // Cut first, then trimmed: with a limit of 500, a text whose first 500 characters end in two
  // spaces is sent as 498.
  const QString text = content.left(maxLength()).trimmed();
  if (text.isEmpty() || !conversations_) co_return;
  QPointer<MemoryController> self(this);
  try {
    QCoro::Task<Memory> call = MemoryApi(conversations_->api()).createMemory(text);
    const Memory created = co_await std::move(call);
    if (!self) co_return;
    // Read after the wait, so changes made to the list meanwhile are kept.
    QList<Memory> items = tiles_->records();
    items.prepend(created);
    setItems(std::move(items));
    NoticeController::instance()->inform(AppLocalizations::of().memoryStored());
  } catch (const ApiException& error) {
    if (!self) co_return;
    NoticeController::instance()->reportRefusal(error, savedFailedText);
  }
}

void MemoryController::edit(const QString& id, const QString& content) { (void)editTask(id, content); }

// Both strings are taken by value because `id` and the text are needed after the wait, when the
// caller's references may be gone.
QCoro::Task<> MemoryController::editTask(QString id, QString content) {
  const std::optional<Memory> before = tiles_->find(id);
  const QString text = content.left(maxLength()).trimmed();
  // An unknown id, a blank text or an unchanged one sends nothing.
  if (!before || text.isEmpty() || text == before->content() || !conversations_) co_return;
  QPointer<MemoryController> self(this);
  try {
    QCoro::Task<Memory> call = MemoryApi(conversations_->api()).updateMemory(id, text);
    Memory answered = co_await std::move(call);
    if (!self) co_return;
    // An answer without a memory keeps the old one with the new text.
    if (answered.id().isEmpty()) answered = before->copyWith({.content = text});
    if (loaded_) {
      // Replaces the entry where it stands, so an edit does not move it; if it left the list
      // meanwhile, nothing is replaced.
      QList<Memory> items = tiles_->records();
      for (Memory& item : items)
        if (item.id() == id) item = answered;
      setItems(std::move(items));
    }
    NoticeController::instance()->inform(AppLocalizations::of().memoryStored());
  } catch (const ApiException& error) {
    if (!self) co_return;
    NoticeController::instance()->reportRefusal(error, savedFailedText);
  }
}

void MemoryController::remove(const QString& id) { (void)removeTask(id); }

QCoro::Task<> MemoryController::removeTask(QString id) {
  const std::optional<Memory> gone = tiles_->find(id);
  if (!gone || !conversations_) co_return;
  QPointer<MemoryController> self(this);
  // Kept for a refusal. The copy shares its data with the model's list until `removeIf` changes
  // the other one.
  const QList<Memory> before = tiles_->records();
  QList<Memory> without = before;
  without.removeIf([&id](const Memory& m) { return m.id() == id; });
  // The tile goes before the service has answered; the catch block below undoes it.
  setItems(std::move(without));
  try {
    QCoro::Task<> call = MemoryApi(conversations_->api()).deleteMemory(id);
    co_await std::move(call);
    if (!self) co_return;
    NoticeController::instance()->inform(AppLocalizations::of().memoryDeleted());
  } catch (const ApiException& error) {
    if (!self) co_return;
    // Restores the former list, so the memory returns to its old place.
    setItems(before);
    // Names the memory that came back, in its own words (not the conversation's).
    const QString name = memoryShortName(gone->content());
    NoticeController::instance()->reportRefusal(error, [name](const ApiException& refused) {
      return AppLocalizations::of().memoryDeleteFailed(name, refused.message());
    });
  }
}

void MemoryController::clearAll() { (void)clearAllTask(); }

// Unlike a single delete, this empties the list only after the service agreed, so a refusal has
// nothing to restore.
QCoro::Task<> MemoryController::clearAllTask() {
  if (!conversations_) co_return;
  QPointer<MemoryController> self(this);
  try {
    QCoro::Task<> call = MemoryApi(conversations_->api()).clearMemories();
    co_await std::move(call);
    if (!self) co_return;
    setItems({});
    NoticeController::instance()->inform(AppLocalizations::of().memoryCleared());
  } catch (const ApiException& error) {
    if (!self) co_return;
    NoticeController::instance()->reportRefusal(error, [](const ApiException& refused) {
      return AppLocalizations::of().memoryClearFailed(refused.message());
    });
  }
}

void MemoryController::setEnabled(bool enabled) { (void)setEnabledTask(enabled); }

QCoro::Task<> MemoryController::setEnabledTask(bool enabled) {
  // One change at a time: a toggle during a running one is dropped.
  if (!session_ || switching_) co_return;
  QPointer<MemoryController> self(this);
  setSwitching(true);
  try {
    // Sends just the one capability, as in {"capabilities": {"memory": true}}.
    Json changes = {{"capabilities", {{"memory", enabled}}}};
    QCoro::Task<> call = session_->updateProfile(std::move(changes));
    co_await std::move(call);
  } catch (const ApiException& error) {
    if (self) NoticeController::instance()->reportRefusal(error, savedFailedText);
  }
  // Reached after success and refusal alike, so the switch is always released. No new value is
  // stored here, as `memoryEnabled` reads it from the session's user.
  if (self) setSwitching(false);
}

}  // namespace tavro

#include "moc_memory_controller.cpp"
