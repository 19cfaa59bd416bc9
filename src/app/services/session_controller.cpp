/*
 * Moves the app between signed out and signed in, keeping the token, the account record and their
 * stored copies together. The ways of signing in meet in `signIn`, and a session's end goes
 * through `signOut`; both set the fields first and call `publish` last, so listeners see a
 * finished state. Requests that refetch or change the record take a `Sent` stamp before they
 * start, and `adopt` or `refreshUser` drops the reply if the session has moved on. This object can
 * be destroyed during a wait, so coroutines check a QPointer before they touch members again.
 */
#include "services/session_controller.h"

#include <QPointer>
#include <QTimeZone>

#include "api/api_client.h"
#include "util/preferences.h"
#include "services/token_store.h"
#include "util/device_name.h"

// Coroutines here await named tasks only: GCC 12 destroys temporaries of a
// co_await expression twice.

namespace tavro {

namespace {

// Runs a call in the background, ignoring how it ends.
QCoro::Task<> detached(QCoro::Task<> call) {
  // Swallowing every exception lets `logout` await the revoking call and still clear the session
  // when that call fails.
  try {
    co_await std::move(call);
  } catch (...) {
  }
}

}  // namespace

SessionController::SessionController(ApiClient& api, UserChanged onUserChanged, Preferences& preferences,
                                     TokenStore& tokens, DeviceNameSource deviceName, TimezoneSource deviceTimezone,
                                     QObject* parent)
    : QObject(parent),
      api_(api),
      onUserChanged_(std::move(onUserChanged)),
      preferences_(preferences),
      tokens_(tokens),
      deviceName_(deviceName ? std::move(deviceName) : DeviceNameSource(&tavro::deviceName)),
      deviceTimezone_(deviceTimezone ? std::move(deviceTimezone) : TimezoneSource(&SessionController::systemTimezone)) {
  api_.setCredentials(this);
}

SessionController::~SessionController() {
  // Credentials that another object has installed since then stay in place.
  if (api_.credentials() == this) api_.setCredentials(nullptr);
}

bool SessionController::isGuest() const {
  // After a restore without a cached record `user_` is empty, so this is false until `refreshUser`
  // brings the record.
  return status_ == SessionStatus::signedIn && user_ && user_->isGuest();
}

bool SessionController::needsOnboarding() const {
  if (status_ != SessionStatus::signedIn || (user_ && user_->isGuest())) return false;
  // `tipsPending_` keeps this true after the record says onboarding is done, until
  // `finishOnboarding`.
  return (user_ && user_->needsOnboarding()) || tipsPending_;
}

void SessionController::publish() {
  const Published now{status_, user_, generation_, notice_, isGuest(), needsOnboarding()};
  // The snapshot is replaced before the first signal, so a slot that causes another `publish`
  // compares with the new values.
  const Published before = std::exchange(published_, now);
  if (now.status != before.status) emit statusChanged();
  if (now.user != before.user) emit userChanged();
  if (now.generation != before.generation) emit generationChanged();
  if (now.notice != before.notice) emit noticeChanged();
  if (now.guest != before.guest) emit isGuestChanged();
  if (now.onboarding != before.onboarding) emit needsOnboardingChanged();
  // Emitted even when no property differs; a change of `providers_`, which is not in the snapshot,
  // reaches listeners only this way.
  emit changed();
}

SessionController::Sent SessionController::sentNow() const { return {generation_, token_}; }

bool SessionController::stillCurrent(const Sent& sent) const {
  // The generation alone isn't enough: a guest who upgrades within the same account stays at
  // generation 3, say, but gets a new token, and replies to the old one must be dropped.
  return status_ == SessionStatus::signedIn && sent.generation == generation_ && sent.token == token_;
}

// --- restore and refresh ---

QCoro::Task<> SessionController::restore() {
  QPointer<SessionController> self(this);
  std::optional<QString> token;
  try {
    QCoro::Task<std::optional<QString>> reading = tokens_.read();
    token = co_await std::move(reading);
  } catch (...) {
    token.reset();  // unreadable storage counts as no token
  }
  if (!self) co_return;
  if (!token || token->isEmpty()) {
    // Nothing stored to restore: this takes the status from unknown to signed out, without a
    // notice.
    signOut(Notice::none);
    co_return;
  }
  token_ = *token;
  // The cached record, if there is one, lets the session open before the network answers;
  // `refreshUser` then replaces it.
  setUser(cachedUser());
  status_ = SessionStatus::signedIn;
  ++generation_;
  publish();
  QCoro::Task<> refreshing = refreshUser();
  co_await std::move(refreshing);
}

QCoro::Task<> SessionController::refreshUser() {
  QPointer<SessionController> self(this);
  const Sent sent = sentNow();
  std::optional<User> user;
  try {
    QCoro::Task<User> call = AccountApi(api_).me();
    user = co_await std::move(call);
  } catch (const ApiException&) {
    co_return;  // a 401 to this token has already signed out
  }
  // During the wait the person may have signed out or changed account, and this record would then
  // belong to the wrong session.
  if (!self || !stillCurrent(sent)) co_return;
  setUser(*user);
  writeUser(*user);
  publish();
  (void)detached(syncTimezone());
}

// --- signing in ---

QCoro::Task<> SessionController::signIn(AuthResult result, bool sameAccount) {
  QPointer<SessionController> self(this);
  // The token first: a 401 to an older token leaves this session alone.
  token_ = result.token();
  QCoro::Task<> writing = tokens_.write(result.token());
  co_await std::move(writing);
  if (!self) co_return;
  writeUser(result.user());
  setUser(result.user());
  notice_ = Notice::none;
  // Closing tips left over from an earlier session must not show in this one.
  tipsPending_ = false;
  status_ = SessionStatus::signedIn;
  // A guest whose new sign-in has the same account id keeps the generation; any other sign-in
  // raises it.
  if (!sameAccount) ++generation_;
  publish();
  (void)detached(syncTimezone());
}

void SessionController::retire(const std::optional<QString>& guestToken, const QString& newToken) {
  // If the service kept the same token, logging it out would end the session just opened.
  if (!guestToken || *guestToken == newToken) return;
  (void)detached(AuthApi(api_).logout(*guestToken));
}

QCoro::Task<> SessionController::signInReplacingGuest(
    std::function<QCoro::Task<AuthResult>(std::optional<QString>)> call) {
  QPointer<SessionController> self(this);
  std::optional<User> guest;
  std::optional<QString> guestToken;
  // Copied before the call, because `signIn` overwrites both fields. For anyone but a guest they
  // stay empty and the call gets no token.
  if (isGuest()) {
    guest = user_;
    guestToken = token_;
  }
  QCoro::Task<AuthResult> calling = call(guestToken);
  // If the call throws, nothing has changed yet and the guest session goes on.
  const AuthResult result = co_await std::move(calling);
  if (!self) co_return;
  const bool sameAccount = guest && result.user().id() == guest->id();
  QCoro::Task<> signingIn = signIn(result, sameAccount);
  co_await std::move(signingIn);
  // The guest token is revoked only once the new session is in place.
  if (self) retire(guestToken, result.token());
}

QCoro::Task<> SessionController::login(QString email, QString password, TurnstileSolver solver) {
  QPointer<SessionController> self(this);
  QCoro::Task<AuthResult> calling = AuthApi(api_).login(deviceName_(), email.trimmed(), password, std::move(solver));
  const AuthResult result = co_await std::move(calling);
  if (!self) co_return;
  // Read only now: the guest session may have ended while the call ran.
  const std::optional<QString> guestToken = isGuest() ? token_ : std::nullopt;
  // A password login counts as another account, so the generation always grows.
  QCoro::Task<> signingIn = signIn(result, false);
  co_await std::move(signingIn);
  if (self) retire(guestToken, result.token());
}

QCoro::Task<EmailCodeStart> SessionController::startEmailSignIn(QString email, TurnstileSolver solver) {
  return AuthApi(api_).startEmailSignIn(email.trimmed(), std::move(solver));
}

QCoro::Task<> SessionController::verifyEmailCode(QString code, QString email) {
  ApiClient& api = api_;
  const QString device = deviceName_();
  // The lambda holds copies of the strings and a reference to the client, so it doesn't depend on
  // this object or on the caller's arguments.
  return signInReplacingGuest([&api, code, device, email](std::optional<QString> guestToken) {
    return AuthApi(api).verifyEmailCode(code, device, email.trimmed(), std::move(guestToken));
  });
}

QCoro::Task<> SessionController::exchangeSignInCode(QString code, QString codeVerifier) {
  ApiClient& api = api_;
  const QString device = deviceName_();
  return signInReplacingGuest([&api, code, codeVerifier, device](std::optional<QString> guestToken) {
    return AuthApi(api).exchangeSignInCode(code, codeVerifier, device, std::move(guestToken));
  });
}

QCoro::Task<> SessionController::continueAsGuestTask() {
  QPointer<SessionController> self(this);
  QCoro::Task<AuthResult> calling = AuthApi(api_).guest(deviceName_());
  const AuthResult result = co_await std::move(calling);
  if (!self) co_return;
  QCoro::Task<> signingIn = signIn(result, false);
  co_await std::move(signingIn);
}

QCoro::Task<AuthProviders> SessionController::loadAuthProviders() {
  QPointer<SessionController> self(this);
  std::optional<AuthProviders> loaded;
  try {
    QCoro::Task<AuthProviders> call = AuthApi(api_).authProviders();
    loaded = co_await std::move(call);
  } catch (const ApiException&) {
    if (!self) co_return AuthProviders();
    // A refusal falls back to the providers loaded earlier, or to a default value when there are
    // none.
    co_return providers_.value_or(AuthProviders());
  }
  if (!self) co_return *loaded;
  if (providers_ != loaded) {
    providers_ = loaded;
    publish();
  }
  co_return *loaded;
}

// --- signing out ---

QCoro::Task<> SessionController::clearSession() {
  // Dropped at once, so that requests made during the wait below no longer find a token.
  token_.reset();
  // Removed before waiting on secure storage, so that a sign-in that lands
  // meanwhile keeps its own cached record.
  preferences_.remove(QString::fromLatin1(kUserKey));
  // A failure of secure storage is swallowed, so it can't stop the sign-out.
  QCoro::Task<> clearing = detached(tokens_.clear());
  co_await std::move(clearing);
}

// Changes only the state in memory; callers that end a live session run `clearSession` first. The
// generation stays as it is, since `stillCurrent` already fails on the status.
void SessionController::signOut(Notice notice) {
  token_.reset();
  tipsPending_ = false;
  setUser(std::nullopt);
  notice_ = notice;
  status_ = SessionStatus::signedOut;
  publish();
}

QCoro::Task<> SessionController::logout() {
  if (status_ != SessionStatus::signedIn) co_return;
  QPointer<SessionController> self(this);
  // Revoking comes first, while `token_` is still there for the client to send.
  QCoro::Task<> revoking = detached(AuthApi(api_).logout());
  co_await std::move(revoking);
  if (!self) co_return;
  QCoro::Task<> clearing = clearSession();
  co_await std::move(clearing);
  if (self) signOut(Notice::none);
}

void SessionController::handleUnauthorized() {
  // When several requests get a 401 together, the first ends the session and the rest stop here,
  // leaving its notice alone.
  if (status_ != SessionStatus::signedIn) return;
  // Read before `signOut` empties `user_`. The clearing task below isn't awaited: it runs at once
  // up to its wait on storage, so the token and cached record are gone before listeners hear of
  // it.
  const bool guest = user_ && user_->isGuest();
  (void)clearSession();
  signOut(guest ? SessionNotice::guestEnded : SessionNotice::expired);
}

QCoro::Task<> SessionController::deleteAccount(std::optional<QString> password) {
  QPointer<SessionController> self(this);
  // A guest or an account without a password sends none, whatever was passed in. With no record
  // loaded, the password is passed on.
  const bool withPassword = !isGuest() && !(user_ && !user_->hasPassword());
  QCoro::Task<> deleting = AccountApi(api_).deleteAccount(withPassword ? password : std::nullopt);
  co_await std::move(deleting);
  if (!self) co_return;
  QCoro::Task<> clearing = clearSession();
  co_await std::move(clearing);
  if (self) signOut(Notice::none);
}

// --- account changes ---

QCoro::Task<> SessionController::changePassword(QString current, QString password, QString confirmation) {
  return AccountApi(api_).changePassword(std::move(current), std::move(password), std::move(confirmation));
}

QCoro::Task<> SessionController::revokeOtherSessions() { return AccountApi(api_).revokeOtherSessions(); }

QCoro::Task<> SessionController::adopt(User user, Sent sent) {
  // A reply without an account id is not a usable record and must not replace the current one.
  if (user.id().isEmpty() || !stillCurrent(sent)) co_return;
  setUser(user);
  writeUser(user);
  publish();
}

QCoro::Task<> SessionController::updateProfile(Json changes, std::function<bool()> adoptIf) {
  QPointer<SessionController> self(this);
  const Sent sent = sentNow();
  QCoro::Task<User> call = AccountApi(api_).updateMe(std::move(changes));
  const User user = co_await std::move(call);
  // Asked after the reply, not before the call: the change is already saved at the service, and
  // only its answer is dropped here.
  if (!self || (adoptIf && !adoptIf())) co_return;
  QCoro::Task<> adopting = adopt(user, sent);
  co_await std::move(adopting);
}

QCoro::Task<> SessionController::saveEmailPreferences(std::optional<bool> marketing, std::optional<bool> reminders,
                                                      std::function<bool()> adoptIf) {
  Json changes = Json::object();
  // This tests whether a value was given, not the value itself: marketing false with no reminders
  // sends just `marketing_opt_in` as false.
  if (marketing) changes["marketing_opt_in"] = *marketing;
  if (reminders) changes["reminder_emails"] = *reminders;
  return updateProfile(std::move(changes), std::move(adoptIf));
}

QCoro::Task<> SessionController::saveAppearance(std::optional<ThemeChoice> theme, std::optional<ReplyFont> replyFont) {
  if (status_ != SessionStatus::signedIn) co_return;
  QPointer<SessionController> self(this);
  // Numbers the saves so that only the newest answer counts: if save 2 starts while save 1 is
  // running, the answer to 1 finds the counter at 2 and is dropped.
  const int seq = ++appearanceSeq_;
  const Sent sent = sentNow();
  Json changes = Json::object();
  if (theme) changes["theme"] = toStd(keyOf(*theme));
  if (replyFont) changes["reply_font"] = toStd(keyOf(*replyFont));
  std::optional<User> user;
  try {
    QCoro::Task<User> call = AccountApi(api_).updateMe(std::move(changes));
    user = co_await std::move(call);
  } catch (const ApiException&) {
    co_return;
  }
  if (!self || seq != appearanceSeq_) co_return;
  QCoro::Task<> adopting = adopt(*user, sent);
  co_await std::move(adopting);
}

QCoro::Task<> SessionController::saveLocale(std::optional<QString> language) {
  if (status_ != SessionStatus::signedIn) co_return;
  QPointer<SessionController> self(this);
  const Sent sent = sentNow();
  std::optional<User> user;
  try {
    QCoro::Task<User> call = AccountApi(api_).updateLocale(std::move(language));
    user = co_await std::move(call);
  } catch (const ApiException&) {
    // A refusal is dropped here and the account record stays as it was.
    co_return;
  }
  if (!self) co_return;
  QCoro::Task<> adopting = adopt(*user, sent);
  co_await std::move(adopting);
}

void SessionController::saveLocale(const QVariant& language) {
  (void)saveLocale(language.isNull() || !language.isValid() ? std::nullopt : std::optional<QString>(language.toString()));
}

QCoro::Task<> SessionController::completeOnboarding(OnboardingArgs args) {
  QPointer<SessionController> self(this);
  const Sent sent = sentNow();
  QCoro::Task<User> call = AccountApi(api_).completeOnboarding(std::move(args));
  const User user = co_await std::move(call);
  if (!self) co_return;
  // Set before `adopt` publishes; otherwise `needsOnboarding` would turn false for a moment, as
  // the new record says onboarding is done, and the tips would be skipped.
  tipsPending_ = true;
  QCoro::Task<> adopting = adopt(user, sent);
  co_await std::move(adopting);
}

void SessionController::finishOnboarding() {
  // A repeated call changes nothing and notifies nobody.
  if (!tipsPending_) return;
  tipsPending_ = false;
  publish();
}

// --- time zone ---

QCoro::Task<std::optional<QString>> SessionController::systemTimezone() {
  const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
  co_return zone.isEmpty() ? std::nullopt : std::optional<QString>(zone);
}

QCoro::Task<> SessionController::syncTimezone() {
  // Checked before asking for the zone and again after the wait, because the session can end or
  // change in between.
  if (status_ != SessionStatus::signedIn || !user_) co_return;
  QPointer<SessionController> self(this);
  std::optional<QString> zone;
  try {
    QCoro::Task<std::optional<QString>> asking = deviceTimezone_();
    zone = co_await std::move(asking);
  } catch (...) {
    co_return;
  }
  if (!self || !zone || zone->isEmpty() || *zone == QLatin1String("Etc/Unknown")) co_return;
  if (status_ != SessionStatus::signedIn || !user_ || user_->timezone() == zone || timezoneInFlight_ == zone ||
      timezoneRejected_ == zone)
    co_return;
  // Both `signIn` and `refreshUser` start a sync; this mark keeps a second one from sending the
  // same zone while the first is waiting.
  timezoneInFlight_ = zone;
  const Sent sent = sentNow();
  try {
    QCoro::Task<User> call = AccountApi(api_).updateMe(Json{{"timezone", toStd(*zone)}});
    const User user = co_await std::move(call);
    if (!self) co_return;
    QCoro::Task<> adopting = adopt(user, sent);
    co_await std::move(adopting);
  } catch (const ApiException& error) {
    if (!self) co_return;
    // A zone refused with 422 isn't sent again while this object lives, unless another zone is
    // refused after it. Other refusals leave the next sync free to retry.
    if (error.statusCode() == 422) timezoneRejected_ = zone;
  } catch (...) {
    // The mark must go on this path too, or this zone would count as being sent for good.
    if (self) timezoneInFlight_.reset();
    throw;
  }
  if (self) timezoneInFlight_.reset();
}

// --- the cached record ---

void SessionController::setUser(std::optional<User> user) {
  user_ = std::move(user);
  // Runs on every set, even with an equal record, and before the signals, since callers `publish`
  // afterwards.
  if (onUserChanged_) onUserChanged_(user_);
}

void SessionController::writeUser(const User& user) {
  preferences_.setString(QString::fromLatin1(kUserKey), QString::fromStdString(user.toJson().dump()));
}

std::optional<User> SessionController::cachedUser() const {
  const std::optional<QString> text = preferences_.getString(QString::fromLatin1(kUserKey));
  // A missing, unparsable or non-object entry counts as no cached record, and `restore` then signs
  // in without one.
  if (!text) return std::nullopt;
  const std::optional<Json> value = parseJson(text->toStdString());
  if (!value || !value->is_object()) return std::nullopt;
  return User::fromJson(*value);
}

}  // namespace tavro

#include "moc_session_controller.cpp"
