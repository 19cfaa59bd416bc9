#pragma once
// The app-wide objects, made once at start-up in a fixed order and kept for
// the whole process. The root of the interface hands them to QML.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "api/client_identity.h"
#include "main/stand_ins.h"
#include "models/user.h"

class QQmlApplicationEngine;

namespace tavro {

class ApiClient;
class DeviceController;
class Preferences;
class ServerConfig;
class SessionController;
class TokenStore;

/// What start-up needs of the locale controller.
struct LocaleHooks {
  QObject* controller = nullptr;
  /// The interface language in force, sent as Accept-Language.
  std::function<QString()> language;
  std::function<void(const std::optional<QString>&)> setAccountLocale;
};

/// What start-up needs of the appearance controller.
struct AppearanceHooks {
  QObject* controller = nullptr;
  std::function<void(const std::optional<Appearance>&)> setAccountAppearance;
};

/// Each reads its own preferences at once. Until the controllers of the root
/// land these are stand-ins: the system's language (resolved to a catalog
/// language) and the default appearance, with the account's values applied.
LocaleHooks createLocaleController(Preferences& preferences, QObject* parent);
AppearanceHooks createAppearanceController(Preferences& preferences, QObject* parent);

struct AppObjects {
  std::unique_ptr<Preferences> preferences;
  ClientIdentity identity;
  std::unique_ptr<ServerConfig> serverConfig;
  /// Parent of the locale and appearance controllers.
  std::unique_ptr<QObject> owner = std::make_unique<QObject>();
  LocaleHooks locale;
  AppearanceHooks appearance;
  std::unique_ptr<ApiClient> api;
  std::unique_ptr<UpdateController> updates;
  std::unique_ptr<TokenStore> tokens;
  std::unique_ptr<SessionController> session;
  AppPlatform platform;
  std::unique_ptr<DeviceController> device;
  std::unique_ptr<SpeechDictation> dictation;
  std::unique_ptr<TtsReadAloud> readAloud;

  AppObjects();
  ~AppObjects();
};

/// Replaceable parts of start-up, for tests and tools.
struct StartOptions {
  /// Default: the persistent store.
  std::function<std::unique_ptr<Preferences>()> preferences;
  /// Default: `tokenStoreFor`.
  std::function<std::unique_ptr<TokenStore>(Preferences&)> tokens;
  /// Default: the compiled build settings.
  std::optional<QString> baseUrl;
};

/// Runs the start-up steps in order, each that waits completing before the
/// next; the interface starts on `engine` (none: no interface).
QCoro::Task<> startApp(AppObjects& objects, QQmlApplicationEngine* engine, StartOptions options = {});

}  // namespace tavro
