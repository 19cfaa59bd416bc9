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
#include "speech/speech_dictation.h"
#include "platform/app_platform.h"
#include "speech/tts_read_aloud.h"
#include "updates/update_controller.h"
#include "models/user.h"

class QQmlApplicationEngine;

namespace tavro {

class ApiClient;
class AppearanceController;
class LocaleController;
class TavroApp;
class DeviceController;
class GlyphWarmup;
class Preferences;
class ServerConfig;
class SessionController;
class TokenStore;

struct AppObjects {
  /// Destroyed last. Work still running when the objects go (a time-zone sync
  /// waiting on its request, whose reply the client aborts) would resume from
  /// the event loop once they are gone: this runs those resumptions
  /// (`runQueuedResumptions`), so that it ends with the objects.
  struct PendingWorkEnd {
    PendingWorkEnd() = default;
    PendingWorkEnd(const PendingWorkEnd&) = delete;
    PendingWorkEnd& operator=(const PendingWorkEnd&) = delete;
    ~PendingWorkEnd();
  } pendingWorkEnd;
  std::unique_ptr<Preferences> preferences;
  ClientIdentity identity;
  std::unique_ptr<ServerConfig> serverConfig;
  std::unique_ptr<LocaleController> locale;
  std::unique_ptr<AppearanceController> appearance;
  std::unique_ptr<ApiClient> api;
  std::unique_ptr<UpdateController> updates;
  std::unique_ptr<TokenStore> tokens;
  std::unique_ptr<SessionController> session;
  AppPlatform platform;
  std::unique_ptr<DeviceController> device;
  std::unique_ptr<TtsReadAloud> readAloud;
  std::unique_ptr<SpeechDictation> dictation;
  std::unique_ptr<TavroApp> root;
  std::unique_ptr<GlyphWarmup> glyphWarmup;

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
/// next; the interface starts on `engine` (none: no interface) with the
/// session as the root's `session`.
QCoro::Task<> startApp(AppObjects& objects, QQmlApplicationEngine* engine, StartOptions options = {});

}  // namespace tavro
