#pragma once
// Who is signed in: the session's status, account record, generation and the
// reason the last session ended. Restores the session at start, runs every way
// of signing in, keeps the API client's bearer token in step, signs out on a
// refused token and carries out the account changes of settings and onboarding.

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "api/account_api.h"
#include "api/auth_api.h"
#include "models/sign_in.h"
#include "models/user.h"

namespace tavro {

class ApiClient;
class Preferences;
class TokenStore;

enum class SessionStatus { unknown, signedOut, signedIn };
/// Why the last session ended.
enum class SessionNotice { expired, guestEnded };

class SessionController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made at start-up")

  /// "unknown", "signedOut" or "signedIn".
  Q_PROPERTY(QString status READ statusKey NOTIFY changed)
  /// The account record as its JSON form (empty while there is none).
  Q_PROPERTY(QVariantMap user READ userMap NOTIFY changed)
  /// Grows on each restore and on each sign-in to another account.
  Q_PROPERTY(int generation READ generation NOTIFY changed)
  /// "expired", "guestEnded" or empty.
  Q_PROPERTY(QString notice READ noticeKey NOTIFY changed)
  /// Signed in as a guest.
  Q_PROPERTY(bool isGuest READ isGuest NOTIFY changed)
  /// Signed in to a full account that still needs onboarding (or its closing tips).
  Q_PROPERTY(bool needsOnboarding READ needsOnboarding NOTIFY changed)

 public:
  static constexpr const char* kUserKey = "tavro.user";

  using UserChanged = std::function<void(const std::optional<User>&)>;
  using DeviceNameSource = std::function<QString()>;
  using TimezoneSource = std::function<QCoro::Task<std::optional<QString>>()>;

  /// Installs `handleUnauthorized` as the client's unauthorized callback.
  SessionController(ApiClient& api, UserChanged onUserChanged, Preferences& preferences, TokenStore& tokens,
                    DeviceNameSource deviceName = {}, TimezoneSource deviceTimezone = {}, QObject* parent = nullptr);
  ~SessionController() override;

  SessionStatus status() const { return status_; }
  const std::optional<User>& user() const { return user_; }
  int generation() const { return generation_; }
  const std::optional<SessionNotice>& notice() const { return notice_; }
  const std::optional<AuthProviders>& providers() const { return providers_; }
  ApiClient& api() const { return api_; }
  bool isGuest() const;
  bool needsOnboarding() const;

  QString statusKey() const;
  QString noticeKey() const;
  QVariantMap userMap() const;

  QCoro::Task<> restore();
  QCoro::Task<> refreshUser();
  QCoro::Task<> login(QString email, QString password, TurnstileSolver solver);
  QCoro::Task<EmailCodeStart> startEmailSignIn(QString email, TurnstileSolver solver);
  QCoro::Task<> verifyEmailCode(QString code, QString email);
  QCoro::Task<> exchangeSignInCode(QString code, QString codeVerifier);
  QCoro::Task<> continueAsGuestTask();
  /// For the screens: starts a guest session; a refusal is logged.
  Q_INVOKABLE void continueAsGuest();
  QCoro::Task<AuthProviders> loadAuthProviders();
  QCoro::Task<> logout();
  QCoro::Task<> deleteAccount(std::optional<QString> password);
  QCoro::Task<> changePassword(QString current, QString password, QString confirmation);
  QCoro::Task<> revokeOtherSessions();
  QCoro::Task<> updateProfile(Json changes);
  QCoro::Task<> saveEmailPreferences(std::optional<bool> marketing, std::optional<bool> reminders);
  QCoro::Task<> saveAppearance(std::optional<ThemeChoice> theme, std::optional<ReplyFont> replyFont);
  QCoro::Task<> saveLocale(std::optional<QString> language);
  /// For the screens: a language code, or null for the automatic choice.
  Q_INVOKABLE void saveLocale(const QVariant& language);
  QCoro::Task<> completeOnboarding(OnboardingArgs args);
  void finishOnboarding();
  QCoro::Task<> syncTimezone();
  void handleUnauthorized();

  /// The computer's IANA time zone.
  static QCoro::Task<std::optional<QString>> systemTimezone();

 signals:
  /// Any of the session's values changed.
  void changed();

 private:
  /// Where a reply was sent from: adopted only while both are still current.
  struct Sent {
    int generation = 0;
    std::optional<QString> token;
  };
  Sent sentNow() const;
  bool stillCurrent(const Sent& sent) const;

  QCoro::Task<> signIn(AuthResult result, bool sameAccount);
  QCoro::Task<> signInReplacingGuest(std::function<QCoro::Task<AuthResult>(std::optional<QString>)> call);
  void retire(const std::optional<QString>& guestToken, const QString& newToken);
  QCoro::Task<> adopt(User user, Sent sent);
  QCoro::Task<> clearSession();
  void signOut(std::optional<SessionNotice> notice);
  void writeUser(const User& user);
  std::optional<User> cachedUser() const;
  void setUser(std::optional<User> user);

  ApiClient& api_;
  UserChanged onUserChanged_;
  Preferences& preferences_;
  TokenStore& tokens_;
  DeviceNameSource deviceName_;
  TimezoneSource deviceTimezone_;

  SessionStatus status_ = SessionStatus::unknown;
  std::optional<User> user_;
  int generation_ = 0;
  std::optional<SessionNotice> notice_;
  std::optional<AuthProviders> providers_;
  bool tipsPending_ = false;
  int appearanceSeq_ = 0;
  std::optional<QString> timezoneInFlight_;
  std::optional<QString> timezoneRejected_;
};

}  // namespace tavro
