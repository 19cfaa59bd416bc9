/*
 * Keeps the account's automation list current and carries out the actions chosen on its tiles.
 * Requests run as coroutines that do nothing unless client, opener and reply session are all
 * present, and that check after each wait whether the controller still exists. A fetched list goes
 * through setList, which updates the tiles, notifies the page and decides on polling. Actions
 * change nothing locally until the service has answered, then trigger a silent reload.
 */
#include "automations/automations_controller.h"

#include "api/automation_api.h"
#include "automations/automation_editor_controller.h"
#include "automations/automation_texts.h"
#include "api/api_client.h"
#include "chat/conversation_opener.h"
#include "chat/reply_session_controller.h"
#include "l10n/app_localizations.h"
#include "services/notice_controller.h"
#include "models/record_lists.h"
#include "util/format.h"
#include "util/logging.h"

namespace tavro {

namespace {

// loadTask sets no error text for these two statuses and does not rearm the poll after them.
bool silentStatus(const ApiException& error) { return error.statusCode() == 401 || error.statusCode() == 419; }

}  // namespace

AutomationsController::AutomationsController(QObject* parent)
    : QObject(parent), tiles_(new AutomationTileListModel(this)), poll_(makeTimer()) {}

AutomationsController::~AutomationsController() = default;

void AutomationsController::setApi(ApiClient* api) {
  if (api_ == api) return;
  api_ = api;
  emit apiChanged();
}

void AutomationsController::setOpener(ConversationOpener* opener) {
  if (opener_ == opener) return;
  // Without this, the destruction of a replaced opener would still make the page leave.
  if (opener_) disconnect(opener_, nullptr, this, nullptr);
  opener_ = opener;
  if (opener) connect(opener, &QObject::destroyed, this, &AutomationsController::leave);
  emit openerChanged();
}

void AutomationsController::setReplies(ReplySessionController* replies) {
  if (replies_ == replies) return;
  if (replies_) disconnect(replies_, nullptr, this, nullptr);
  replies_ = replies;
  // The silent reload keeps the current tiles on screen while it runs.
  if (replies) connect(replies, &ReplySessionController::automationsChanged, this, [this] { load(true); });
  emit repliesChanged();
}

QString AutomationsController::cutNote() const {
  return list_ && list_->cut() ? listCutNote(AppLocalizations::of(), kMaxListEntries) : QString();
}

// A loaded list wins over loading and error, so a later reload or failure never hides the tiles.
// loading_ starts as true, which shows progress even before start() is called.
AutomationsController::Body AutomationsController::body() const {
  if (list_) return list_->data().isEmpty() ? Body::Empty : Body::List;
  if (loading_) return Body::Progress;
  if (error_) return Body::Error;
  return Body::Empty;
}

bool AutomationsController::mayAdd() const { return automationsMayAdd(list_); }

QString AutomationsController::usageText() const {
  // A limit of zero or less gives no usage text; 2 used of 5 gives one.
  if (!list_ || !list_->enabled() || list_->limit() <= 0) return {};
  return AppLocalizations::of().automationsUsage(list_->used(), list_->limit());
}

QString AutomationsController::noticeText() const {
  if (!list_) return {};
  // Being unavailable is reported before the limit, so a disabled account at its limit sees only
  // the first notice.
  if (!list_->enabled()) return AppLocalizations::of().automationsUnavailable();
  if (list_->used() >= list_->limit()) return AppLocalizations::of().automationsLimitReached(list_->limit());
  return {};
}

// Dropping the returned task does not cancel it: a QCoro task starts at once and runs on to its
// end.
void AutomationsController::load(bool silent) { (void)loadTask(silent); }

QCoro::Task<> AutomationsController::loadTask(bool silent) {
  if (!live()) co_return;
  // The controller may be destroyed while the request is pending, so no member may be touched
  // after the wait until this pointer is checked.
  QPointer<AutomationsController> self(this);
  if (!silent) {
    loading_ = true;
    error_.reset();
    emit viewChanged();
  }
  try {
    QCoro::Task<AutomationList> call = AutomationApi(*api_).automations();
    AutomationList list = co_await std::move(call);
    if (!self) co_return;
    error_.reset();
    setList(std::move(list));
  } catch (const ApiException& error) {
    if (!self) co_return;
    qCDebug(lcChat) << "Liste des tâches refusée :" << error.statusCode();
    // Only a load with progress puts up an error; a failed silent one leaves the view as it was.
    if (!silentStatus(error) && !silent) error_ = error;
    // A failed reload keeps polling while the list shown still has a run going.
    if (!silentStatus(error)) schedulePoll();
  }
  // Success and refusal both end here. The second viewChanged is needed because setList emitted
  // its own while loading_ was still true, and a refusal emitted none.
  setLoading(false);
  emit viewChanged();
}

// The tiles are filled before viewChanged, so listeners find body and tiles in agreement.
// schedulePoll reads list_ and therefore has to come after the assignment.
void AutomationsController::setList(AutomationList list) {
  list_ = std::move(list);
  tiles_->assign(list_->data());
  emit viewChanged();
  schedulePoll();
}

void AutomationsController::setLoading(bool loading) { loading_ = loading; }

// Stopping first leaves at most one wait pending. Each finished load comes back here, so polling
// goes on while some automation runs and ends with the first list in which none does.
void AutomationsController::schedulePoll() {
  poll_->stop();
  if (!list_) return;
  const bool running =
      std::any_of(list_->data().begin(), list_->data().end(), [](const Automation& a) { return a.running(); });
  if (!running) return;
  QPointer<AutomationsController> self(this);
  poll_->start(kPollInterval, false, [self] {
    if (self) self->load(true);
  });
}

// An id that is not among the tiles gives an empty menu.
QStringList AutomationsController::menuActions(const QString& id) const {
  const std::optional<Automation> automation = tiles_->find(id);
  return automation ? automationMenuActions(*automation, automationsMayRun(list_)) : QStringList();
}

void AutomationsController::act(const QString& id, const QString& action) { (void)actTask(id, action); }

// Id and action are taken by value because the coroutine outlives the caller's strings.
QCoro::Task<> AutomationsController::actTask(QString id, QString action) {
  if (!live()) co_return;
  QPointer<AutomationsController> self(this);
  try {
    AutomationApi api(*api_);
    std::optional<QString> done;
    // Any word other than "run" or "pause" resumes, so a new menu action needs its own branch
    // here.
    QCoro::Task<Automation> call = action == QLatin1String("run")     ? api.runAutomation(id)
                                   : action == QLatin1String("pause") ? api.pauseAutomation(id)
                                                                      : api.resumeAutomation(id);
    if (action == QLatin1String("run")) done = AppLocalizations::of().automationRunStarted();
    const Automation answered = co_await std::move(call);
    if (!self) co_return;
    // The answer shows on its tile at once; the reload then brings what it doesn't contain, such
    // as the usage count.
    replace(answered);
    if (done) NoticeController::instance()->inform(*done);
    load(true);
  } catch (const ApiException& error) {
    if (!self) co_return;
    NoticeController::instance()->reportRefusal(error);
  }
}

// Rebuilds the list around the changed entry with limit and usage carried over. Going through
// setList also starts polling when the answer says the automation is now running.
void AutomationsController::replace(const Automation& automation) {
  if (!list_) return;
  QList<Automation> data = list_->data();
  for (Automation& entry : data)
    if (entry.id() == automation.id()) entry = automation;
  setList(AutomationList({.data = std::move(data),
                          .enabled = list_->enabled(),
                          .limit = list_->limit(),
                          .used = list_->used(),
                          .timezone = list_->timezone()}));
}

void AutomationsController::remove(const QString& id) { (void)removeTask(id); }

// The tile stays until the silent reload returns a list without it, so a refused deletion has
// nothing to restore.
QCoro::Task<> AutomationsController::removeTask(QString id) {
  if (!live()) co_return;
  QPointer<AutomationsController> self(this);
  try {
    QCoro::Task<> call = AutomationApi(*api_).deleteAutomation(id);
    co_await std::move(call);
    if (!self) co_return;
    NoticeController::instance()->inform(AppLocalizations::of().automationDeleted());
    load(true);
  } catch (const ApiException& error) {
    if (!self) co_return;
    // Its own wording: not the conversation's.
    NoticeController::instance()->reportRefusal(error, [](const ApiException& refused) {
      return AppLocalizations::of().automationDeleteFailed(refused.message());
    });
  }
}

void AutomationsController::prepareEditor(AutomationEditorController* editor, const QString& id) const {
  if (!editor) return;
  // An empty id means a new automation. The time zone is known only once a list has loaded, and
  // without a live session the editor gets a null client.
  editor->setup(live() ? api_.data() : nullptr, id.isEmpty() ? std::nullopt : tiles_->find(id), list_ ? list_->timezone() : std::nullopt);
}

void AutomationsController::editorSaved() {
  NoticeController::instance()->inform(AppLocalizations::of().automationSaved());
  load(true);
}

// Does nothing without a conversation or an opener.
void AutomationsController::openConversation(const QString& id) {
  const std::optional<Automation> automation = tiles_->find(id);
  if (!automation || !automation->conversationId() || !opener_) return;
  const QString conversationId = *automation->conversationId();
  // Conversation id and opener are copied to locals because a handler of leave() may destroy this
  // controller. After the signal no member is used, and the opener is checked again in case it
  // went too.
  QPointer<ConversationOpener> opener = opener_;
  emit leave();
  if (opener) opener->open(conversationId);
}

}  // namespace tavro

#include "moc_automations_controller.cpp"
