#include "main/app_objects.h"

#include "voice/voice_mode_screen_controller.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QCoro/QCoroTimer>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>

#include "api/api_client.h"
#include "l10n/l10n.h"
#include "services/tavro_app.h"
#include "main/tavro_main.h"
#include "services/appearance_controller.h"
#include "auth/auth_gate_controller.h"
#include "chat/chat_controller.h"
#include "desktop/deep_links.h"
#include "platform/desktop_window.h"
#include "desktop_updates/desktop_updater.h"
#include "desktop_updates/static_desktop_updates.h"
#include "device/device_controller.h"
#include "services/locale_controller.h"
#include "util/preferences.h"
#include "api/server_config.h"
#include "services/session_controller.h"
#include "services/token_store.h"
#include "speech/null_recognizer.h"
#include "l10n/languages.h"
#include "theme/fonts.h"
#include "theme/glyph_warmup.h"
#include "theme/theme_controller.h"
#include "util/async.h"

// The toolkit's binding is the application object the host made, and Qt
// carries the date data of every locale: start-up begins with the preferences.

namespace tavro {

AppObjects::AppObjects() = default;
// The gate's chat factory reads these objects: it goes with them.
AppObjects::~AppObjects() {
  AuthGateController::setChatFactory({});
  // The window outlives these objects: it stops saving into their store.
  DesktopWindow::forgetPreferences(preferences.get());
}

AppObjects::PendingWorkEnd::~PendingWorkEnd() { runQueuedResumptions(); }

namespace {

void openPreferences(AppObjects& o, const StartOptions& options) {
  o.preferences = options.preferences ? options.preferences() : std::make_unique<SettingsPreferences>();
}

QCoro::Task<> detectIdentity(AppObjects& o) {
  QCoro::Task<ClientIdentity> detecting = ClientIdentity::detect();
  o.identity = co_await std::move(detecting);
}

/// The main window with its saved bounds.
QCoro::Task<> openWindow(AppObjects& o) { return DesktopWindow::init(*o.preferences); }

void makeServerConfig(AppObjects& o, const StartOptions& options) {
  BuildSettings build = BuildSettings::compiled();
  if (options.baseUrl) build.apiBaseUrl = *options.baseUrl;
  o.serverConfig = std::make_unique<ServerConfig>(*o.preferences, build);
}

/// Language, then appearance.
void makeLocaleAndAppearance(AppObjects& o) {
  o.locale = std::make_unique<LocaleController>(*o.preferences);
  o.appearance = std::make_unique<AppearanceController>(*o.preferences, ThemeController::instance());
}

/// The client with its four sources, in this order: base URL, fail-over
/// candidates, language, mirror election.
void makeApiClient(AppObjects& o) {
  ServerConfig* config = o.serverConfig.get();
  LocaleController* locale = o.locale.get();
  o.api = std::make_unique<ApiClient>([config] { return config->url(); },
                                      [config] { return config->failoverCandidates(); },
                                      [locale] { return locale->language(); },
                                      [config](QString base) { return config->electMirror(base); });
}

void makeUpdateController(AppObjects& o) {
  // An AppImage updates itself; other installations are sent to a download.
  o.updates = UpdateController::forApi(*o.api, o.identity, *o.preferences, std::make_shared<StaticDesktopUpdates>());
  UpdateController::setInstance(o.updates.get());
}

void makeTokenStore(AppObjects& o, const StartOptions& options) {
  o.tokens = options.tokens ? options.tokens(*o.preferences) : tokenStoreFor(*o.preferences);
}

/// The session, which the client reads its token from; the account's
/// language and appearance follow its record.
void makeSession(AppObjects& o) {
  LocaleController* locale = o.locale.get();
  AppearanceController* appearance = o.appearance.get();
  o.session = std::make_unique<SessionController>(
      *o.api,
      [locale, appearance](const std::optional<User>& user) {
        locale->setAccountLocale(user ? user->locale() : std::nullopt);
        appearance->setAccountAppearance(user ? user->appearance() : std::nullopt);
      },
      *o.preferences, *o.tokens);
}

/// The platform description, the device controller and its capability list
/// as the device header.
void makeDevice(AppObjects& o) {
  o.platform = AppPlatform::current();
  o.device = std::make_unique<DeviceController>(*o.preferences, o.platform.kind);
  o.api->setDeviceHeader(o.device->headerSource());
  // No feature switches are known for a new session until the chat state loads them.
  QPointer<DeviceController> device = o.device.get();
  SessionController* session = o.session.get();
  QObject::connect(session, &SessionController::changed, device,
                   [device, session, last = std::optional<std::tuple<SessionStatus, int, bool>>()]() mutable {
                     const auto now = std::make_tuple(session->status(), session->generation(), session->isGuest());
                     if (last == now || !device) return;
                     last = now;
                     device->setFeatures(std::nullopt, session->isGuest());
                   });
}

/// The sign-in gate makes each session's chat state over the app-wide
/// client, device controller and preferences.
void installChatFactory(AppObjects& o) {
  ApiClient* api = o.api.get();
  DeviceController* device = o.device.get();
  Preferences* preferences = o.preferences.get();
  AuthGateController::setChatFactory([api, device, preferences](bool guest) -> ChatController* {
    return new ChatController(*api, device, guest, *preferences);
  });
}

/// Read-aloud and dictation (no recogniser on this platform).
void makeVoiceServices(AppObjects& o) {
  o.readAloud = std::make_unique<TtsReadAloud>();
  o.dictation = std::make_unique<SpeechDictation>(*o.preferences, std::make_unique<NullRecognizer>());
  VoiceModeScreenController::setAppSession(o.session.get());
}

/// The root and the interface: the splash shows while the session is unknown.
void startInterface(AppObjects& o, QQmlApplicationEngine* engine) {
  if (L10n* l10n = L10n::instance())
    o.root = std::make_unique<TavroApp>(*o.locale, *ThemeController::instance(), *l10n);
  if (!engine) return;
  // The app-wide objects own the session; QML only reads it.
  QJSEngine::setObjectOwnership(o.session.get(), QJSEngine::CppOwnership);
  engine->setInitialProperties({{QStringLiteral("session"), QVariant::fromValue(o.session.get())}});
  engine->load(QUrl(QString::fromLatin1(mainQmlUrl())));
}

/// Until the first frame is on screen (the splash), at most a second.
/// Reading the stored token may start a message bus and wait for it.
QCoro::Task<> firstFrame(QQmlApplicationEngine* engine) {
  if (!engine) co_return;
  const QList<QObject*> roots = engine->rootObjects();
  QQuickWindow* window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
  if (!window || !window->isVisible()) co_return;
  // The frame is reported from the render thread: it is relayed through a
  // timer of this thread, whose end also drops any report still queued.
  QTimer gate;
  gate.setSingleShot(true);
  gate.setInterval(1000);
  QObject::connect(window, &QQuickWindow::frameSwapped, &gate, [&gate] { gate.start(0); }, Qt::QueuedConnection);
  gate.start();
  co_await gate;
}

/// The time zone is sent again on every return to the foreground.
void followForeground(AppObjects& o) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return;
  SessionController* session = o.session.get();
  QObject::connect(app, &QGuiApplication::applicationStateChanged, session, [session](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) (void)session->syncTimezone();
  });
}

/// Once the first real page has settled, the other languages' letters are
/// prepared in the fonts it uses, while the window draws nothing, so that
/// the first switch of language does not wait on the font system.
void startGlyphWarmup(AppObjects& o, QQmlApplicationEngine* engine) {
  if (!engine) return;
  const QList<QObject*> roots = engine->rootObjects();
  QQuickWindow* window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
  if (!window) return;
  o.glyphWarmup = std::make_unique<GlyphWarmup>([window = QPointer<QQuickWindow>(window)] {
    QStringList languages = supportedLanguageCodes();
    if (const L10n* l10n = L10n::instance()) languages.removeAll(l10n->language());
    QList<QFont> fonts = fontsInUse();
    if (!fonts.contains(QGuiApplication::font())) fonts.prepend(QGuiApplication::font());
    // Then what the page shown sets text in outside the shared text styles.
    for (const QFont& font : GlyphWarmup::fontsShownIn(window ? window->contentItem() : nullptr))
      if (!fonts.contains(font)) fonts.append(font);
    std::optional<qreal> raster;
    if (window && window->rendererInterface() &&
        window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
      raster = window->devicePixelRatio();
    return GlyphWarmup::slicesFor(fonts, languages, raster, window);
  });
  GlyphWarmup* warmup = o.glyphWarmup.get();
  QObject::connect(window, &QQuickWindow::afterAnimating, warmup, &GlyphWarmup::noteActivity);
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, warmup, &GlyphWarmup::stop);
  warmup->start();
}

}  // namespace

QCoro::Task<> startApp(AppObjects& o, QQmlApplicationEngine* engine, StartOptions options) {
  openPreferences(o, options);
  QCoro::Task<> detecting = detectIdentity(o);
  co_await std::move(detecting);
  QCoro::Task<> windowing = openWindow(o);
  co_await std::move(windowing);
  makeServerConfig(o, options);
  makeLocaleAndAppearance(o);
  makeApiClient(o);
  makeUpdateController(o);
  makeTokenStore(o, options);
  makeSession(o);
  makeDevice(o);
  installChatFactory(o);
  makeVoiceServices(o);
  startInterface(o, engine);
  o.updates->start();
  o.dictation->probe();
  followForeground(o);
  DeepLinks::start();
  QCoro::Task<> framed = firstFrame(engine);
  co_await std::move(framed);
  // Read-aloud is offered only where its engine can speak; loading the
  // engine waits for the first frame. Not awaited: it answers on its own.
  QCoro::Task<> probing = o.readAloud->probe();
  (void)probing;
  QCoro::Task<> restoring = o.session->restore();
  co_await std::move(restoring);
  startGlyphWarmup(o, engine);
}

}  // namespace tavro
