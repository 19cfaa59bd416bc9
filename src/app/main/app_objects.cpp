#include "main/app_objects.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>

#include "api/api_client.h"
#include "l10n/l10n.h"
#include "main/tavro_app.h"
#include "main/tavro_main.h"
#include "state/appearance_controller.h"
#include "state/locale_controller.h"
#include "state/device_controller.h"
#include "state/preferences.h"
#include "state/server_config.h"
#include "state/session_controller.h"
#include "state/token_store.h"
#include "theme/theme_controller.h"

namespace tavro {

AppObjects::AppObjects() = default;
AppObjects::~AppObjects() = default;

AppObjects::PendingWorkEnd::~PendingWorkEnd() {
  if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents();
}

QCoro::Task<> startApp(AppObjects& o, QQmlApplicationEngine* engine, StartOptions options) {
  // 1. The toolkit's binding is the application object the host made.
  // 2. Qt carries the date data of every locale: nothing to load.
  // 3. The preferences store.
  o.preferences = options.preferences ? options.preferences() : std::make_unique<SettingsPreferences>();
  Preferences& prefs = *o.preferences;
  // 4. The client identity.
  QCoro::Task<ClientIdentity> detecting = ClientIdentity::detect();
  o.identity = co_await std::move(detecting);
  // 5. The main window with its saved bounds.
  QCoro::Task<> windowing = DesktopWindow::init(prefs);
  co_await std::move(windowing);
  // 6. The server configuration.
  BuildSettings build = BuildSettings::compiled();
  if (options.baseUrl) build.apiBaseUrl = *options.baseUrl;
  o.serverConfig = std::make_unique<ServerConfig>(prefs, build);
  // 7. Language, then appearance.
  o.locale = std::make_unique<LocaleController>(prefs);
  o.appearance = std::make_unique<AppearanceController>(prefs, ThemeController::instance());
  // 8. The API client with its four sources, in this order.
  ServerConfig* config = o.serverConfig.get();
  o.api = std::make_unique<ApiClient>([config] { return config->url(); }, [config] { return config->failoverCandidates(); },
                                      [locale = o.locale.get()] { return locale->language(); }, [config](QString base) { return config->electMirror(base); });
  // 9. The update controller for that client.
  o.updates = UpdateController::forApi(*o.api, o.identity, prefs);
  // 10. The token store.
  o.tokens = options.tokens ? options.tokens(prefs) : tokenStoreFor(prefs);
  // 11. The session, which installs the client's unauthorized callback.
  LocaleController* locale = o.locale.get();
  AppearanceController* appearance = o.appearance.get();
  o.session = std::make_unique<SessionController>(
      *o.api,
      [locale, appearance](const std::optional<User>& user) {
        locale->setAccountLocale(user ? user->locale() : std::nullopt);
        appearance->setAccountAppearance(user ? user->appearance() : std::nullopt);
      },
      prefs, *o.tokens);
  // 12. The platform description.
  o.platform = AppPlatform::current();
  // 13. The device controller; 14. its capability list as the device header.
  o.device = std::make_unique<DeviceController>(prefs, o.platform.kind);
  o.api->setDeviceHeader(o.device->headerSource());
  // No feature switches are known for a new session until the chat state loads them.
  QPointer<DeviceController> device = o.device.get();
  SessionController* session = o.session.get();
  QObject::connect(session, &SessionController::changed, device, [device, session, last = std::optional<std::tuple<SessionStatus, int, bool>>()]() mutable {
    const auto now = std::make_tuple(session->status(), session->generation(), session->isGuest());
    if (last == now || !device) return;
    last = now;
    device->setFeatures(std::nullopt, session->isGuest());
  });
  // 15. Dictation, then read-aloud.
  o.dictation = std::make_unique<SpeechDictation>(prefs);
  o.readAloud = std::make_unique<TtsReadAloud>();
  // 16. The interface: the splash shows while the session is unknown.
  if (L10n* l10n = L10n::instance()) o.root = std::make_unique<TavroApp>(*o.locale, *ThemeController::instance(), *l10n);
  if (engine) {
    engine->setInitialProperties({{QStringLiteral("session"), QVariant::fromValue<QObject*>(session)}});
    engine->load(QUrl(QString::fromLatin1(mainQmlUrl())));
  }
  // 17. The update controller.
  o.updates->start();
  // 18. The time zone is sent again on every return to the foreground.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(app, &QGuiApplication::applicationStateChanged, session, [session](Qt::ApplicationState state) {
      if (state == Qt::ApplicationActive) (void)session->syncTimezone();
    });
  }
  // 19. Dictation's probe, not awaited.
  o.dictation->probe();
  // 20. Links.
  DeepLinks::start();
  // 21. The session.
  QCoro::Task<> restoring = o.session->restore();
  co_await std::move(restoring);
}

}  // namespace tavro
