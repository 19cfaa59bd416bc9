/*
 * Shows an account's capability settings and changes them optimistically. setFlag and chooseStyle
 * each build the full values to show and a patch holding just the changed key; save keeps the
 * former in pending_ and sends the latter through the session. Clearing pending_ after the newest
 * save's answer, good or bad, brings the display back to the account's own values.
 */
#include "capabilities/capabilities_section_controller.h"

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "services/notice_controller.h"
#include "services/session_controller.h"

namespace tavro {

CapabilitiesSectionController::CapabilitiesSectionController(QObject* parent) : QObject(parent) {}

void CapabilitiesSectionController::setSession(SessionController* session) {
  if (session_ == session) return;
  // The former session has to be unlinked first, or its user changes would still raise
  // capabilitiesChanged here.
  disconnect(link_);
  session_ = session;
  if (session_)
    link_ = connect(session_, &SessionController::userChanged, this, &CapabilitiesSectionController::capabilitiesChanged);
  emit sessionChanged();
  emit capabilitiesChanged();
}

Capabilities CapabilitiesSectionController::accountCapabilities() const {
  if (session_ && session_->user()) return session_->user()->capabilities();
  return Capabilities();
}

Capabilities CapabilitiesSectionController::shown() const { return pending_.value_or(accountCapabilities()); }

QString CapabilitiesSectionController::style() const { return keyOf(shown().responseStyle()); }

// Asks the account rather than shown(), so a pending change cannot make the row appear or vanish.
bool CapabilitiesSectionController::showsWebSearch() const {
  return accountCapabilities().supports(QStringLiteral("web_search"));
}

bool CapabilitiesSectionController::showsMemory() const { return accountCapabilities().supports(QStringLiteral("memory")); }

int CapabilitiesSectionController::styleColumns(qreal width) { return width >= kTwoColumnsFrom ? 2 : 1; }

qreal CapabilitiesSectionController::styleCardWidth(qreal width) {
  const int columns = styleColumns(width);
  // Takes the gap out before dividing: a width of 520 gives two cards of (520 - 10) / 2 = 255,
  // while 519 stays one card of 519.
  return (width - (columns - 1) * kStyleGap) / columns;
}

void CapabilitiesSectionController::setFlag(const QString& key, bool on) {
  Capabilities::Changes changes;
  if (key == QLatin1String("creations"))
    changes.creations = on;
  else if (key == QLatin1String("deep_thinking"))
    changes.deepThinking = on;
  else if (key == QLatin1String("web_search"))
    changes.webSearch = on;
  else if (key == QLatin1String("memory"))
    changes.memory = on;
  else
    return;
  Json patch = Json::object();
  patch[toStd(key)] = on;
  // Building on shown() keeps an earlier change that is still pending in view; an unknown key has
  // already returned without saving.
  save(shown().copyWith(changes), std::move(patch));
}

void CapabilitiesSectionController::chooseStyle(const QString& key) {
  const std::string wire = toStd(key);
  const std::optional<ResponseStyle> chosen = fromKey<ResponseStyle>(std::string_view(wire));
  if (!chosen || *chosen == shown().responseStyle()) return;
  Json patch = Json::object();
  patch["response_style"] = toStd(key);
  save(shown().copyWith({.responseStyle = *chosen}), std::move(patch));
}

void CapabilitiesSectionController::save(Capabilities next, Json patch) {
  if (!session_) return;
  const int generation = ++generation_;
  pending_ = std::move(next);
  emit capabilitiesChanged();
  (void)saveTask(generation, std::move(patch));
}

QCoro::Task<> CapabilitiesSectionController::saveTask(int generation, Json patch) {
  // The controller may be destroyed during the await, so members are read only after self is
  // tested. With it gone, newest answers true, since no later choice can exist.
  QPointer<CapabilitiesSectionController> self(this);
  QPointer<SessionController> session = session_;
  Json body = Json::object();
  body["capabilities"] = std::move(patch);
  // An older answer arriving late must not replace a newer choice.
  std::function<bool()> newest = [self, generation] { return !self || self->generation_ == generation; };
  try {
    QCoro::Task<> call = session->updateProfile(std::move(body), std::move(newest));
    co_await std::move(call);
    // Two quick changes get generations 1 and 2; when answer 1 arrives, 1 != 2, and pending_ stays
    // for save 2 to clear.
    if (!self || generation_ != generation) co_return;
    pending_.reset();
    emit capabilitiesChanged();
  } catch (const ApiException& error) {
    if (!self || generation_ != generation) co_return;
    // Dropping the pending values moves the switch or style back to what the account holds.
    pending_.reset();
    emit capabilitiesChanged();
    if (!error.endsSession()) NoticeController::instance()->inform(AppLocalizations::of().saveFailed(error.message()));
  }
}

}  // namespace tavro

#include "moc_capabilities_section_controller.cpp"
