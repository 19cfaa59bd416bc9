#pragma once
// The account operations of the service: the account record and its changes,
// password, onboarding, sessions and devices, data export and deletion, usage
// and the feature switches.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

#include "models/ai_features.h"
#include "models/connected_devices.h"
#include "models/json.h"
#include "models/usage.h"
#include "models/user.h"

namespace tavro {

class ApiClient;

/// The named arguments of `AccountApi::completeOnboarding`.
struct OnboardingArgs {
  bool acceptTerms = false;
  bool confirmAge = false;
  QString displayName;
  bool marketingOptIn = false;
  QString name;
  std::optional<QString> occupation;
};

class AccountApi {
 public:
  explicit AccountApi(ApiClient& api) : api_(api) {}

  QCoro::Task<User> me();
  /// Sends the map of changes as it is.
  QCoro::Task<User> updateMe(Json changes);
  /// Nothing sends "locale": null.
  QCoro::Task<User> updateLocale(std::optional<QString> language);
  QCoro::Task<> changePassword(QString current, QString password, QString confirmation);
  QCoro::Task<User> completeOnboarding(OnboardingArgs args);
  QCoro::Task<> revokeOtherSessions();
  /// The bytes of the export archive.
  QCoro::Task<QByteArray> exportData();
  /// Without a password the request has no body at all.
  QCoro::Task<> deleteAccount(std::optional<QString> password);
  QCoro::Task<QList<ConnectedDevice>> devices();
  QCoro::Task<> signOutDevice(QString deviceId);
  QCoro::Task<Usage> usage();
  /// The usage after the reset.
  QCoro::Task<Usage> useOfferedReset(QString resetId);
  QCoro::Task<AiFeatures> aiFeatures();

  /// The onboarding body, keys in the service's order.
  static Json onboardingBody(const OnboardingArgs& args);

 private:
  ApiClient& api_;
};

}  // namespace tavro
