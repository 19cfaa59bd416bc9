#include "main/app_objects.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QQmlApplicationEngine>

#include "api/api_client.h"
#include "l10n/l10n.h"
#include "l10n/languages.h"
#include "main/tavro_main.h"
#include "state/device_controller.h"
#include "state/preferences.h"
#include "state/server_config.h"
#include "state/session_controller.h"
#include "state/token_store.h"
#include "theme/theme_controller.h"

namespace tavro {

AppObjects::AppObjects() = default;
AppObjects::~AppObjects() = default;

LocaleHooks createLocaleController(Preferences& preferences, QObject* parent) {
  (void)preferences;
  auto* controller = new QObject(parent);
  auto account = std::make_shared<std::optional<QString>>();
  LocaleHooks hooks;
  hooks.controller = controller;
  hooks.language = [account] {
    if (*account && supportedLanguageCodes().contains(**account)) return **account;
    return resolveLanguage(QLocale::system().uiLanguages());
  };
  hooks.setAccountLocale = [account, language = hooks.language](const std::optional<QString>& locale) {
    *account = locale;
    if (L10n* l10n = L10n::instance(); l10n && l10n->language() != language()) l10n->setLanguage(language());
  };
  return hooks;
}

AppearanceHooks createAppearanceController(Preferences& preferences, QObject* parent) {
  (void)preferences;
  AppearanceHooks hooks;
  hooks.controller = new QObject(parent);
  // The appearance last applied stays after sign-out.
  hooks.setAccountAppearance = [](const std::optional<Appearance>& appearance) {
    if (!appearance) return;
    ThemeController* theme = ThemeController::instance();
    theme->setMode(keyOf(appearance->theme()));
    theme->setReplyFont(appearance->replyFont());
  };
  return hooks;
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
  o.locale = createLocaleController(prefs, o.owner.get());
  o.appearance = createAppearanceController(prefs, o.owner.get());
  // 8. The API client with its four sources, in this order.
  ServerConfig* config = o.serverConfig.get();
  o.api = std::make_unique<ApiClient>([config] { return config->url(); }, [config] { return config->failoverCandidates(); },
                                      o.locale.language, [config](QString base) { return config->electMirror(base); });
  // 9. The update controller for that client.
  o.updates = UpdateController::forApi(*o.api, o.identity, prefs);
  // 10. The token store.
  o.tokens = options.tokens ? options.tokens(prefs) : tokenStoreFor(prefs);
  // 11. The session, which installs the client's unauthorized callback.
  LocaleHooks locale = o.locale;
  AppearanceHooks appearance = o.appearance;
  o.session = std::make_unique<SessionController>(
      *o.api,
      [locale, appearance](const std::optional<User>& user) {
        locale.setAccountLocale(user ? user->locale() : std::nullopt);
        appearance.setAccountAppearance(user ? user->appearance() : std::nullopt);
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
  if (engine) engine->load(QUrl(QString::fromLatin1(mainQmlUrl())));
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
