#pragma once
// Who is signed in: the session's status, account record, generation and the
// reason the last session ended. The one owner of the bearer token and the
// human-check flag, which the API client reads through `SessionCredentials`.
// Restores the session at start, runs every way of signing in, signs out on a
// refused token and carries out the account changes of settings and onboarding.

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "api/account_api.h"
#include "api/api_error.h"
#include "api/auth_api.h"
#include "api/session_credentials.h"
#include "models/sign_in.h"
#include "models/user.h"
#include "services/user_view.h"

namespace tavro {

class ApiClient;
class Preferences;
class TokenStore;

class SessionController : public QObject, public SessionCredentials {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made at start-up")

  /// Unknown until the session is restored, then signed out or signed in.
  Q_PROPERTY(tavro::SessionController::Status status READ status NOTIFY statusChanged)
  /// The account record (not `present` while there is none).
  Q_PROPERTY(tavro::UserView user READ userView NOTIFY userChanged)
  /// Grows on each restore and on each sign-in to another account.
  Q_PROPERTY(int generation READ generation NOTIFY generationChanged)
  /// Why the last session ended; none after a sign-out of the person's own.
  Q_PROPERTY(tavro::SessionController::Notice notice READ notice NOTIFY noticeChanged)
  /// Signed in as a guest.
  Q_PROPERTY(bool isGuest READ isGuest NOTIFY isGuestChanged)
  /// Signed in to a full account that still needs onboarding (or its closing tips).
  Q_PROPERTY(bool needsOnboarding READ needsOnboarding NOTIFY needsOnboardingChanged)

 public:
  enum class Status { unknown, signedOut, signedIn };
  Q_ENUM(Status)
  /// Why the last session ended.
  enum class Notice { none, expired, guestEnded };
  Q_ENUM(Notice)

  static constexpr const char* kUserKey = "tavro.user";

  using UserChanged = std::function<void(const std::optional<User>&)>;
  using DeviceNameSource = std::function<QString()>;
  using TimezoneSource = std::function<QCoro::Task<std::optional<QString>>()>;

  /// Installs itself as the client's credentials.
  SessionController(ApiClient& api, UserChanged onUserChanged, Preferences& preferences, TokenStore& tokens,
                    DeviceNameSource deviceName = {}, TimezoneSource deviceTimezone = {}, QObject* parent = nullptr);
  ~SessionController() override;

  Status status() const { return status_; }
  const std::optional<User>& user() const { return user_; }
  UserView userView() const { return UserView(user_); }
  int generation() const { return generation_; }
  Notice notice() const { return notice_; }
  const std::optional<AuthProviders>& providers() const { return providers_; }
  ApiClient& api() const { return api_; }
  bool isGuest() const;
  bool needsOnboarding() const;
  /// The bearer token of the session; nothing while signed out.
  const std::optional<QString>& token() const { return token_; }

  // SessionCredentials, for the API client.
  std::optional<QString> bearerToken() const override { return token_; }
  bool humanCheckRequired() const override { return humanCheckRequired_; }
  void setHumanCheckRequired(bool required) override { humanCheckRequired_ = required; }
  /// A 401 to the current token: the session ends with a notice.
  void handleUnauthorized() override;

  QCoro::Task<> restore();
  QCoro::Task<> refreshUser();
  QCoro::Task<> login(QString email, QString password, TurnstileSolver solver);
  QCoro::Task<EmailCodeStart> startEmailSignIn(QString email, TurnstileSolver solver);
  QCoro::Task<> verifyEmailCode(QString code, QString email);
  QCoro::Task<> exchangeSignInCode(QString code, QString codeVerifier);
  QCoro::Task<> continueAsGuestTask();
  QCoro::Task<AuthProviders> loadAuthProviders();
  QCoro::Task<> logout();
  QCoro::Task<> deleteAccount(std::optional<QString> password);
  QCoro::Task<> changePassword(QString current, QString password, QString confirmation);
  QCoro::Task<> revokeOtherSessions();
  /// With `adoptIf`, the answer becomes the account only while it holds
  /// (a newer save of the same page drops an older answer).
  QCoro::Task<> updateProfile(Json changes, std::function<bool()> adoptIf = {});
  QCoro::Task<> saveEmailPreferences(std::optional<bool> marketing, std::optional<bool> reminders,
                                     std::function<bool()> adoptIf = {});
  QCoro::Task<> saveAppearance(std::optional<ThemeChoice> theme, std::optional<ReplyFont> replyFont);
  QCoro::Task<> saveLocale(std::optional<QString> language);
  /// For the screens: a language code, or null for the automatic choice.
  /// Never fails: the language is saved in the background.
  Q_INVOKABLE void saveLocale(const QVariant& language);
  QCoro::Task<> completeOnboarding(OnboardingArgs args);
  void finishOnboarding();
  QCoro::Task<> syncTimezone();

  /// The computer's IANA time zone.
  static QCoro::Task<std::optional<QString>> systemTimezone();

 signals:
  void statusChanged();
  void userChanged();
  void generationChanged();
  void noticeChanged();
  void isGuestChanged();
  void needsOnboardingChanged();
  /// Once after every change of the session's values (the properties and
  /// the providers), for C++ listeners that follow the whole session.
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
  void signOut(Notice notice);
  /// Tells the listeners: a signal per property that changed, then `changed`.
  void publish();
  void writeUser(const User& user);
  std::optional<User> cachedUser() const;
  void setUser(std::optional<User> user);

  ApiClient& api_;
  UserChanged onUserChanged_;
  Preferences& preferences_;
  TokenStore& tokens_;
  DeviceNameSource deviceName_;
  TimezoneSource deviceTimezone_;

  // What the listeners last saw.
  struct Published {
    Status status = Status::unknown;
    std::optional<User> user;
    int generation = 0;
    Notice notice = Notice::none;
    bool guest = false;
    bool onboarding = false;
  };

  Status status_ = Status::unknown;
  std::optional<User> user_;
  int generation_ = 0;
  Notice notice_ = Notice::none;
  std::optional<QString> token_;
  bool humanCheckRequired_ = false;
  Published published_;
  std::optional<AuthProviders> providers_;
  bool tipsPending_ = false;
  int appearanceSeq_ = 0;
  std::optional<QString> timezoneInFlight_;
  std::optional<QString> timezoneRejected_;
};

using SessionStatus = SessionController::Status;
using SessionNotice = SessionController::Notice;

}  // namespace tavro
