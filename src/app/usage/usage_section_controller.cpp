/*
 * Prepares everything the usage page shows and spends offered resets. Setting the session or
 * conversation list rewires a set of source functions and the change links. Each rebuild then
 * reads those sources once and refills the plan, meters, resets and tiers before one signal tells
 * QML. Spending a reset is a coroutine that may outlive the page, so it copies what it needs and
 * checks a weak pointer before touching members. The id in `spending_` acts as the lock that
 * admits one reset at a time.
 */
#include "usage/usage_section_controller.h"

#include <QCoreApplication>

#include "api/account_api.h"
#include "api/api_exception.h"
#include "chat/conversation_list_controller.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "services/session_controller.h"
#include "models/record_lists.h"
#include "services/account_labels.h"
#include "usage/usage_chat_seam.h"
#include "usage/usage_texts.h"
#include "util/format.h"
#include "util/shown_names.h"

namespace tavro {

namespace {

constexpr std::chrono::seconds kUsagePageRepaint{60};

// Builds one meter; without a period it counts as 0 percent. The share is clamped to 0 to 1 while
// tone and danger use the raw percent. The messages text needs a limit, and a missing used count
// then reads as 0.
UsageMeterView usagePageMeterView(const AppLocalizations& l10n, const QString& label, const std::optional<UsagePeriod>& period,
                         const QDateTime& now, bool withMessages) {
  const MeterTexts texts = meterTexts(l10n, label, period, now);
  const qint64 percent = period ? period->percent() : 0;
  UsageMeterView view;
  view.label = label;
  view.used = texts.used;
  view.reset = texts.reset;
  view.accessible = texts.accessible;
  view.share = std::clamp(percent / 100.0, 0.0, 1.0);
  view.tone = int(meterTone(percent));
  view.usedDanger = percent >= 100;
  if (withMessages && period && period->messagesLimit())
    view.messages = l10n.usageMessagesOf(period->messagesUsed().value_or(0), *period->messagesLimit());
  return view;
}

// Any key not matched here, an empty one included, gets the free plan's wording.
QString usagePagePlanDetailOf(const AppLocalizations& l10n, const Plan& plan) {
  const QString& key = plan.key();
  const QString quick = tierLabel(l10n, TavroTier::quick);
  if (key == u"guest") return l10n.planGuestDetail(quick);
  if (key == u"pro") return l10n.planProDetail();
  if (key == u"max" || key == u"max20") return l10n.planMaxDetail();
  if (key == u"team" || key == u"enterprise") return l10n.planTeamDetail();
  return l10n.planFreeDetail(quick);
}

}  // namespace

// Does not rebuild, so the view keeps its defaults until sources are set, the language changes or
// the first tick comes.
UsageSectionController::UsageSectionController(QObject* parent)
    : QObject(parent), ticker_(makeTimer()), resets_(new UsageResetListModel(this)) {
  ticker_->start(kUsagePageRepaint, true, [this] { rebuild(); });
  if (L10n* scope = L10n::instance()) connect(scope, &L10n::languageChanged, this, &UsageSectionController::rebuild);
}

UsageSectionController::~UsageSectionController() {
  if (ticker_) ticker_->stop();
}

SessionController* UsageSectionController::session() const { return session_; }

ConversationListController* UsageSectionController::conversations() const { return conversations_; }

void UsageSectionController::setSession(SessionController* session) {
  if (session_ == session) return;
  session_ = session;
  wire();
  emit sessionChanged();
}

void UsageSectionController::setConversations(ConversationListController* conversations) {
  if (conversations_ == conversations) return;
  conversations_ = conversations;
  wire();
  emit conversationsChanged();
}

// Must run after either pointer changes: the API client is taken here, once, and the links belong
// to the objects present now. The source functions instead look up the members through a weak
// pointer at each call, so copies of them may outlive the page.
void UsageSectionController::wire() {
  QPointer<UsageSectionController> self(this);
  UsageSources sources;
  sources.api = session_ ? &session_->api() : nullptr;
  sources.usage = [self] { return self ? usage_chat::usage(self->conversations_) : std::nullopt; };
  sources.plan = [self] { return usage_chat::currentPlan(self ? self->session_ : nullptr, self ? self->conversations_ : nullptr); };
  sources.guest = [self] { return self && self->session_ && self->session_->isGuest(); };
  // Not a coroutine itself: it resolves the list and hands back the seam's task, which keeps its
  // own weak pointer. Once the page is gone the list resolves to null and the refresh does
  // nothing.
  sources.refresh = [self]() -> QCoro::Task<> {
    QPointer<ConversationListController> conversations = self ? self->conversations_ : nullptr;
    return usage_chat::refreshUsage(conversations);
  };
  for (const auto& link : std::as_const(links_)) disconnect(link);
  links_ = usage_chat::follow(conversations_, session_, this, [this] { rebuild(); });
  setSources(std::move(sources));
}

void UsageSectionController::setSources(UsageSources sources) {
  sources_ = std::move(sources);
  rebuild();
}

void UsageSectionController::rebuild() {
  const AppLocalizations* catalog = L10n::instance() ? L10n::instance()->l10n() : nullptr;
  if (!catalog) return;
  const AppLocalizations& l10n = *catalog;
  const QDateTime now = tavroNow();
  const std::optional<Usage> usage = sources_.usage ? sources_.usage() : std::nullopt;
  const Plan plan = sources_.plan ? sources_.plan() : Plan();
  // Set before the rest because the manage button, window length, session label, resets and tiers
  // below all depend on it.
  guest_ = sources_.guest && sources_.guest();

  planName_ = planLabel(l10n, plan);
  planDetail_ = usagePagePlanDetailOf(l10n, plan);
  managePlan_ = !guest_ && plan.isPaid();

  const int window = windowMinutes(usage, guest_);
  const QString sessionLabel =
      guest_ ? l10n.usageGuestSession(formatWindowDuration(l10n, window)) : l10n.usageCurrentSession();
  sessionMeter_ = usagePageMeterView(l10n, sessionLabel, usage ? std::optional(usage->window()) : std::nullopt, now, true);
  weekMeter_ = usagePageMeterView(l10n, l10n.usageWeekAllModels(), usage ? std::optional(usage->week()) : std::nullopt, now, false);
  hasComplexMeter_ = usage && usage->complexWeek();
  // An empty view replaces the meter when the record has none, so no figures linger from an
  // earlier plan.
  complexMeter_ = hasComplexMeter_ ? usagePageMeterView(l10n, l10n.usageWeekModel(tierLabel(l10n, TavroTier::complex)),
                                               usage->complexWeek(), now, false)
                                   : UsageMeterView{};
  forecast_ = usage && usage->forecast() ? forecastSentence(l10n, *usage->forecast(), now) : QString();
  // A window of 300 minutes has its own fixed text. Any other length, for guests and accounts
  // alike, is worded with its duration.
  explanation_ = window == 300 ? l10n.usageExplain() : l10n.usageExplainGuest(formatWindowDuration(l10n, window));
  creditBalance_ = creditBalanceText(l10n, usage ? usage->balanceCad() : std::nullopt);

  QList<UsageResetRow> rows;
  if (usage && !guest_) {
    for (const OfferedReset& reset : usage->resets()) {
      // The row is built before it is appended, so the list is still empty for the first reset and
      // only later ones get a divider.
      UsageResetRow row{.id = reset.id(), .divider = !rows.isEmpty()};
      row.reason = shownText(reset.grantedReason().value_or(QString()).trimmed());
      if (reset.expiresAt())
        row.expires = l10n.resetExpires(formatDateSkeleton(*reset.expiresAt(), l10n.localeName(), "yMMMMd"));
      rows.append(row);
    }
  }
  resets_->assign(rows);
  resetsCutNote_ = usage && !guest_ && usage->resetsCut() ? listCutNote(l10n, kMaxListEntries) : QString();

  tiers_.clear();
  const std::pair<TavroTier, const char*> kTiers[] = {
      {TavroTier::quick, "quick"}, {TavroTier::standard, "standard"}, {TavroTier::complex, "complex"}};
  for (const auto& [tier, key] : kTiers) {
    // Guests get only the quick tier. Otherwise a loaded usage record decides, and until it
    // arrives the plan does: a paid plan lists all three tiers, a free one only quick.
    bool listed = false;
    if (guest_)
      listed = tier == TavroTier::quick;
    else if (usage)
      listed = usage->allows(QString::fromLatin1(key));
    else
      listed = plan.isPaid() || tier == TavroTier::quick;
    if (listed) tiers_ << tierLabel(l10n, tier);
  }
  // Sent after every rebuild without comparing, so each 60-second tick makes QML read the
  // properties again.
  emit viewChanged();
}

void UsageSectionController::setSpending(const QString& id) {
  if (spending_ == id) return;
  spending_ = id;
  emit spendingChanged();
}

void UsageSectionController::useReset(const QString& resetId) { (void)useResetTask(resetId); }

// The id is taken by value because the coroutine outlives the call; a reference could dangle after
// the first wait.
QCoro::Task<> UsageSectionController::useResetTask(QString resetId) {
  // A second call while one reset is being spent ends here without a notice. The id is set before
  // the first wait, so even an immediate repeat is caught.
  if (!spending_.isEmpty() || !sources_.api || resetId.isEmpty()) co_return;
  QPointer<UsageSectionController> self(this);
  // Taken before the first wait: the outcome is told even if the page went.
  NoticeController* notices = NoticeController::instance();
  const AppLocalizations* l10n = L10n::instance() ? L10n::instance()->l10n() : nullptr;
  // Copied because `sources_` may be replaced, or destroyed with the page, during the wait.
  std::function<QCoro::Task<>()> refresh = sources_.refresh;
  AccountApi account(*sources_.api);
  setSpending(resetId);
  std::optional<ApiException> failure;
  try {
    QCoro::Task<Usage> spending = account.useOfferedReset(resetId);
    (void)co_await std::move(spending);
  } catch (const ApiException& error) {
    failure = error;
  } catch (...) {
    // Without this release an unexpected exception would leave the id set, and every later attempt
    // would return at the first check.
    if (self) self->setSpending(QString());
    throw;
  }
  if (!failure) {
    // Awaited before the notice, so the refreshed usage is in place when success is told.
    if (refresh) {
      QCoro::Task<> refreshing = refresh();
      co_await std::move(refreshing);
    }
    if (l10n) notices->inform(l10n->resetUsed());
  } else {
    notices->reportRefusal(*failure, [l10n](const ApiException& error) {
      return l10n ? l10n->actionFailed(error.message(*l10n)) : error.message();
    });
    // A reset that was in fact spent must leave the list.
    if (refresh) (void)refresh();
  }
  // Both outcomes meet here. The page may have gone during the waits, and only a living one is
  // unlocked and rebuilt.
  if (self) {
    self->setSpending(QString());
    self->rebuild();
  }
}

}  // namespace tavro

#include "moc_usage_section_controller.cpp"
