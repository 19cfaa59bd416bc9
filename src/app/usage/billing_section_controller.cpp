/*
 * Builds the plan page's view from the billing data, the account and the usage held by the
 * conversation list. begin() gathers these as callbacks in a UsageSources, and start() makes the
 * BillingController from it. From then on a billing change or a language change leads to
 * rebuild(), which works out the shown values afresh and emits viewChanged once. When a refresh
 * finds changed plan data, the controller's callback refreshes the account and the usage through
 * the same sources. Opening an invoice is a separate task that reports failures as notices.
 */
#include "usage/billing_section_controller.h"

#include <QGuiApplication>

#include "chat/conversation_list_controller.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "services/session_controller.h"
#include "models/record_lists.h"
#include "services/account_labels.h"
#include "usage/usage_chat_seam.h"
#include "usage/usage_texts.h"
#include "util/format.h"
#include "util/links.h"

namespace tavro {

namespace {

// The guard is passed by value so that the coroutine frame holds its own copy; a session already
// gone ends the task at once.
QCoro::Task<> billingPageRefreshAccount(QPointer<SessionController> session) {
  if (!session) co_return;
  QCoro::Task<> refreshing = session->refreshUser();
  co_await std::move(refreshing);
}

}  // namespace

BillingSectionController::BillingSectionController(QObject* parent)
    : QObject(parent), invoices_(new InvoiceListModel(this)) {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state == Qt::ApplicationActive) foregrounded();
    });
  }
  if (L10n* scope = L10n::instance()) connect(scope, &L10n::languageChanged, this, &BillingSectionController::rebuild);
}

BillingSectionController::~BillingSectionController() {
  // The controller is a child, destroyed only in the QObject base destructor, after this class's
  // own members. Disposing it first rules out a notification or a callback in between.
  if (billing_) billing_->dispose();
}

SessionController* BillingSectionController::session() const { return session_; }

ConversationListController* BillingSectionController::conversations() const { return conversations_; }

void BillingSectionController::setSession(SessionController* session) {
  if (session_ == session) return;
  session_ = session;
  emit sessionChanged();
}

void BillingSectionController::setConversations(ConversationListController* conversations) {
  if (conversations_ == conversations) return;
  conversations_ = conversations;
  emit conversationsChanged();
}

void BillingSectionController::begin() {
  // The session has to be set before this call, or nothing starts. The sources below capture the
  // session and the conversation list as they are now, so a later change through the setters does
  // not reach them.
  if (billing_ || !session_) return;
  QPointer<SessionController> session = session_;
  QPointer<ConversationListController> conversations = conversations_;
  UsageSources sources;
  sources.api = &session_->api();
  sources.usage = [conversations] { return usage_chat::usage(conversations); };
  sources.plan = [session, conversations] { return usage_chat::currentPlan(session, conversations); };
  sources.guest = [session] { return session && session->isGuest(); };
  sources.refresh = [session, conversations]() -> QCoro::Task<> {
    // Both at once; done when both are.
    QCoro::Task<> account = billingPageRefreshAccount(session);
    // QCoro tasks start running when they are created, so both refreshes are under way before the
    // first wait below.
    QCoro::Task<> usage = usage_chat::refreshUsage(conversations);
    co_await std::move(account);
    co_await std::move(usage);
  };
  // rebuild() returns early while billing_ is null, so a call through these links before start()
  // has no effect.
  links_ = usage_chat::follow(conversations_, session_, this, [this] { rebuild(); });
  start(std::move(sources));
}

void BillingSectionController::start(UsageSources sources) {
  if (billing_) return;
  sources_ = std::move(sources);
  QPointer<BillingSectionController> self(this);
  // The api pointer is dereferenced here, so a caller of start() must supply it. The other sources
  // may be empty and are tested before each use.
  billing_ = new BillingController(*sources_.api, [self]() -> QCoro::Task<> {
    if (!self || !self->sources_.refresh) co_return;
    QCoro::Task<> running = self->sources_.refresh();
    co_await std::move(running);
  }, this);
  // Connected before load(), which runs at once up to its first real wait and already notifies
  // that loading began.
  connect(billing_, &BillingController::changed, this, &BillingSectionController::rebuild);
  if (!(sources_.guest && sources_.guest())) (void)billing_->load();
  // A guest starts no read, so no change signal would come; this call is what shows the guest
  // page.
  rebuild();
}

void BillingSectionController::retry() {
  if (billing_ && !(sources_.guest && sources_.guest())) (void)billing_->load();
}

void BillingSectionController::foregrounded() {
  // Needs data already held: after a failed first load the page waits for retry() instead.
  if (billing_ && billing_->info()) (void)billing_->refresh();
}

void BillingSectionController::rebuild() {
  const AppLocalizations* catalog = L10n::instance() ? L10n::instance()->l10n() : nullptr;
  if (!catalog || !billing_) return;
  const AppLocalizations& l10n = *catalog;
  const std::optional<BillingInfo>& info = billing_->info();
  const bool guest = sources_.guest && sources_.guest();
  // The order matters. Guest comes first, and held data outranks loading and failure, so a retry
  // or a failed refresh keeps the plan on screen. With no data, no loading and no error, as after
  // a 404, the page is shown with the plan from sources_.plan.
  if (guest)
    page_ = Page::guest;
  else if (!info && billing_->loading())
    page_ = Page::loading;
  else if (!info && billing_->error())
    page_ = Page::failed;
  else
    page_ = Page::shown;
  errorText_ = billing_->error() ? l10n.billingLoadFailed(billing_->error()->message(l10n)) : QString();
  const Plan plan = info ? info->plan() : (sources_.plan ? sources_.plan() : Plan());
  planName_ = planLabel(l10n, plan);
  card_ = planCardView(l10n, plan, info ? info->activeSubscription() : std::nullopt,
                       info ? info->paymentMethod() : std::nullopt);
  organizationTitle_ = plan.isOrganization() ? l10n.settingsOrganization() : l10n.orgPitchTitle();
  organizationSubtitle_ = plan.isOrganization() ? QString() : l10n.orgTeaserDetail();
  const std::optional<Usage> usage = sources_.usage ? sources_.usage() : std::nullopt;
  creditBalance_ = creditBalanceText(l10n, usage ? usage->balanceCad() : std::nullopt);
  QList<InvoiceRow> rows;
  if (info)
    for (const Invoice& invoice : info->invoices()) rows << invoiceRow(l10n, invoice);
  // Assigned even when empty, so the model never keeps rows that the current data lacks.
  invoices_->assign(rows);
  invoicesCutNote_ = info && info->invoicesCut() ? listCutNote(l10n, kMaxListEntries) : QString();
  emit viewChanged();
}

void BillingSectionController::openInvoice(const QString& invoiceId) { (void)openInvoiceTask(invoiceId); }

QCoro::Task<bool> BillingSectionController::openInvoiceTask(QString invoiceId) {
  const std::optional<InvoiceRow> row = invoices_->row(invoiceId);
  // An unknown id or an invoice without a link ends quietly, with no notice.
  if (!row || !row->hasLink) co_return false;
  // Strict parsing rejects malformed text, where the tolerant default would try to repair it.
  const QUrl address(row->url, QUrl::StrictMode);
  const AppLocalizations* l10n = L10n::instance() ? L10n::instance()->l10n() : nullptr;
  // An address without a host, such as a mailto one, is named by its scheme in the notice.
  const QString named = address.host().isEmpty() ? address.scheme() : address.host();
  if (!invoiceAddressOpenable(address)) {
    if (l10n) NoticeController::instance()->inform(l10n->linkOpenFailed(named));
    co_return false;
  }
  QCoro::Task<bool> opening = urlOpener(address);
  const bool opened = co_await std::move(opening);
  // No member is touched after the wait, so the page may be destroyed while the address is
  // opening.
  if (!opened && l10n) NoticeController::instance()->inform(l10n->linkOpenFailed(named));
  co_return opened;
}

}  // namespace tavro

#include "moc_billing_section_controller.cpp"
