/*
 * Decides which face of the organization page is shown, and runs the creation form and the leave
 * action. The session and the chat are set first; begin() wraps them in a Sources, from which
 * start() makes the two controllers, once, and loads them unless the person is a guest. From then
 * on signals from the organization controller, the session and the language lead to rebuild(),
 * which derives the page from that controller's state and creating_. submit() and leave() start
 * coroutines that can outlive this object, so after waiting they test a guarded pointer before
 * touching members.
 */
#include "organizations/organization_section_controller.h"

#include <QMetaEnum>

#include "chat/chat_controller.h"
#include "chat/conversation_list_controller.h"
#include "l10n/l10n.h"
#include "services/session_controller.h"
#include "organizations/organization_views.h"
#include "usage/billing_controller.h"
#include "util/shown_names.h"
#include "util/snack_host.h"

namespace tavro {

OrganizationSectionController::OrganizationSectionController(QObject* parent) : QObject(parent) {
  // Texts such as errorText() are worded anew at each read, so a language change only has to
  // announce the page again.
  if (L10n* scope = L10n::instance())
    connect(scope, &L10n::languageChanged, this, &OrganizationSectionController::rebuild);
}

OrganizationSectionController::~OrganizationSectionController() {
  // Calls still running keep their own guards; the controllers go once the
  // event loop is back.
  for (QObject* held : std::initializer_list<QObject*>{org_.data(), billing_.data()}) {
    if (!held) continue;
    // Cut before dispose() is called below, so that no signal from it reaches rebuild() on an
    // object being destroyed.
    held->disconnect(this);
    held->setParent(nullptr);
    held->deleteLater();
  }
  if (org_) org_->dispose();
  if (billing_) billing_->dispose();
}

void OrganizationSectionController::setSession(SessionController* session) {
  if (session_ == session) return;
  session_ = session;
  emit sessionChanged();
}

void OrganizationSectionController::setChat(ChatController* chat) {
  if (chat_ == chat) return;
  chat_ = chat;
  emit chatChanged();
}

void OrganizationSectionController::begin() {
  // Without a session nothing is started and a later call can still succeed. The chat may be
  // missing: a change then refreshes the account alone.
  if (org_ || !session_) return;
  QPointer<SessionController> session = session_;
  // Captured as it is now: a chat set after begin() does not reach the closure below.
  QPointer<ChatController> chat = chat_;
  Sources sources;
  sources.api = &session_->api();
  sources.guest = [session] { return session && session->isGuest(); };
  sources.viewerId = [session] { return session && session->user() ? session->user()->id() : QString(); };
  sources.changed = [session, chat]() -> QCoro::Task<> {
    // The closure may go before the frame: keep the pointers in the frame.
    QPointer<SessionController> account = session;
    QPointer<ChatController> state = chat;
    // The account and the usage together, then the projects.
    std::optional<QCoro::Task<>> user;
    // A QCoro task runs from the moment it is created, so both refreshes are under way before the
    // first wait.
    if (account) user.emplace(account->refreshUser());
    std::optional<QCoro::Task<>> usage;
    if (state) usage.emplace(state->conversations()->refreshUsage());
    if (user) co_await std::move(*user);
    if (usage) co_await std::move(*usage);
    if (state) {
      QCoro::Task<> projects = state->conversations()->loadProjects();
      co_await std::move(projects);
    }
  };
  if (session_) {
    connect(session_, &SessionController::isGuestChanged, this, &OrganizationSectionController::rebuild);
    connect(session_, &SessionController::userChanged, this, &OrganizationSectionController::viewerChanged);
  }
  start(std::move(sources));
}

void OrganizationSectionController::start(Sources sources) {
  if (org_ || !sources.api) return;
  sources_ = std::move(sources);
  const auto changed = sources_.changed;
  org_ = new OrganizationController(*sources_.api, changed, this);
  QPointer<OrganizationController> org = org_;
  billing_ = new BillingController(
      *sources_.api,
      [org, changed]() -> QCoro::Task<> {
        if (org) {
          QCoro::Task<> refreshing = org->refresh();
          co_await std::move(refreshing);
        }
        if (changed) {
          QCoro::Task<> telling = changed();
          co_await std::move(telling);
        }
      },
      this);
  connect(org_, &OrganizationController::stateChanged, this, &OrganizationSectionController::rebuild);
  connect(org_, &OrganizationController::loadingChanged, this, &OrganizationSectionController::rebuild);
  connect(org_, &OrganizationController::busyChanged, this, &OrganizationSectionController::busyChanged);
  if (!(sources_.guest && sources_.guest())) {
    (void)org_->load();
    (void)billing_->load();
  }
  rebuild();
}

void OrganizationSectionController::retry() {
  if (org_ && !(sources_.guest && sources_.guest())) (void)org_->load();
}

// Picks the page by precedence. A guest sees the guest page whatever is loaded. Without a state,
// an error gives failed, unavailable gives the pitch, and anything else loading. With a state, an
// organization wins; otherwise creating_ selects the form, unless organizations are unavailable.
// An error beside a loaded state leaves the loaded page in place.
void OrganizationSectionController::rebuild() {
  Page page = Page::loading;
  if (sources_.guest && sources_.guest()) {
    page = Page::guest;
  } else if (org_) {
    const std::optional<OrganizationState>& state = org_->state();
    if (!state || (org_->loading() && !state))
      page = org_->error() ? Page::failed : org_->unavailable() ? Page::pitch : Page::loading;
    else if (state->organization())
      page = Page::organization;
    else
      page = creating_ && !org_->unavailable() ? Page::form : Page::pitch;
  }
  page_ = page;
  // Emitted even when the page stays the same: the error text, the name and the availability share
  // this signal and can change alone.
  emit pageChanged();
}

QString OrganizationSectionController::pageName() const {
  return QString::fromLatin1(QMetaEnum::fromType<Page>().valueToKey(int(page_)));
}

QString OrganizationSectionController::errorText() const {
  if (!org_ || !org_->error()) return {};
  return AppLocalizations::of().orgLoadFailed(org_->error()->message());
}

QString OrganizationSectionController::organizationName() const {
  if (!org_ || !org_->state() || !org_->state()->organization()) return {};
  return isolatedName(org_->state()->organization()->name());
}

int OrganizationSectionController::minSeats() const { return kOrgMinSeats; }

void OrganizationSectionController::openForm() {
  if (unavailable() || creating_) return;
  creating_ = true;
  // cancelForm() leaves the errors standing, so without this they would show again in the reopened
  // form.
  setFormErrors({}, {}, {});
  rebuild();
}

void OrganizationSectionController::cancelForm() {
  if (!creating_) return;
  creating_ = false;
  rebuild();
}

void OrganizationSectionController::setFormErrors(QString name, QString seats, QString form) {
  if (name == nameError_ && seats == seatsError_ && form == formError_) return;
  nameError_ = std::move(name);
  seatsError_ = std::move(seats);
  formError_ = std::move(form);
  emit formErrorsChanged();
}

// The same checks as in submitTask(), but without setting errors. With the minimum of 5, "Oak"
// passes with 5 seats and not with 4, and a name of blanks passes with none.
bool OrganizationSectionController::canSubmit(const QString& name, int seats) const {
  return org_ && busy() != QStringLiteral("create") && !name.trimmed().isEmpty() && seats >= minSeats();
}

void OrganizationSectionController::submit(const QString& name, int seats) { (void)submitTask(name, seats); }

QCoro::Task<> OrganizationSectionController::submitTask(QString name, int seats) {
  if (!org_ || busy() == QStringLiteral("create")) co_return;
  const AppLocalizations& l10n = AppLocalizations::of();
  const QString trimmed = name.trimmed();
  const int min = minSeats();
  const QString nameError = trimmed.isEmpty() ? l10n.orgNameRequired() : QString();
  const QString seatsError = seats < min ? l10n.orgSeatsMinError(min) : QString();
  // Set before returning, so an empty name and 4 seats are reported together, and valid input
  // clears the errors of the last attempt.
  setFormErrors(nameError, seatsError, {});
  if (!nameError.isEmpty() || !seatsError.isEmpty()) co_return;
  QPointer<OrganizationSectionController> self(this);
  // Held in the frame, so the draft can be dropped even when the page has closed during the
  // creation.
  QPointer<SettingsDrafts> drafts = drafts_;
  try {
    QCoro::Task<> creating = org_->create(BillingInterval::month, trimmed, seats);
    co_await std::move(creating);
    // Created, the name is no draft any more.
    if (drafts) drafts->drop(QStringLiteral("organization/name"));
  } catch (const ApiException& failure) {
    // A form cancelled in the meantime gets no errors, and neither does a failure that ends the
    // session.
    if (!self || !self->creating_ || failure.endsSession()) co_return;
    const std::optional<QString> onName = failure.fieldError(QStringLiteral("name"));
    const std::optional<QString> onSeats = failure.fieldError(QStringLiteral("seats"));
    QString form;
    // The general line is filled only when the failure names neither field; otherwise the message
    // stands at its field alone.
    if (!onName && !onSeats)
      form = failure.hasCode("already_in_organization") ? AppLocalizations::of().orgAlreadyInOrganization()
                                                        : failure.message();
    self->setFormErrors(onName.value_or(QString()), onSeats.value_or(QString()), form);
    co_return;
  }
  if (!self) co_return;
  // Left set, it would bring up the form instead of the pitch once the person has left the
  // organization.
  creating_ = false;
  rebuild();
}

void OrganizationSectionController::fail(const ApiException& failure) {
  if (const std::optional<QString> text = orgFailureText(failure)) SnackHost::instance()->show(*text);
}

void OrganizationSectionController::leave() { (void)leaveTask(); }

QCoro::Task<> OrganizationSectionController::leaveTask() {
  if (!org_ || !org_->state() || !org_->state()->organization()) co_return;
  // Copied before leaving, because the state may no longer hold the organization afterwards.
  const QString name = org_->state()->organization()->name();
  QPointer<OrganizationSectionController> self(this);
  try {
    QCoro::Task<> leaving = org_->leave();
    co_await std::move(leaving);
  } catch (const ApiException& failure) {
    if (self) self->fail(failure);
    co_return;
  }
  // Shown even when the page has closed meanwhile, unlike a failure, which needs self.
  SnackHost::instance()->show(AppLocalizations::of().orgLeft(isolatedName(name)));
  if (self) self->rebuild();
}

}  // namespace tavro

#include "moc_organization_section_controller.cpp"
