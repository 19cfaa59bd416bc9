#pragma once
// A screen loaded from its QML offscreen over a real session against the
// fake service, with lookups by element key, clicks and typing.

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>

#include "demo/demo_accounts.h"
#include "fake_service.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/tavro_app.h"
#include "services/appearance_controller.h"
#include "services/locale_controller.h"
#include "util/preferences.h"
#include "services/session_controller.h"
#include "services/token_store.h"
#include "support/api_test_support.h"
#include "support/memory_secure_storage.h"
#include "support/qml_window.h"
#include "support/test_support.h"
#include "theme/theme_controller.h"

namespace tavro::test {

// Key presses of an ASCII text (QTest has keyClicks for widgets only).
inline void keyClicks(QWindow* window, const QString& keys) {
  for (QChar c : keys) QTest::keyClick(window, char(c.toLatin1()));
}

// The application-wide objects a screen binds to, in English; one per test
// program, made in initTestCase. `systemLocale` is what the computer is set
// to (the language "auto" follows it).
struct AppContext {
  explicit AppContext(QString systemLocale = QStringLiteral("en-GB")) : systemLocale(std::move(systemLocale)) {}
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  QString systemLocale;
  MemoryPreferences prefs;
  L10n l10nHost{QStringLiteral("en")};
  LocaleController locale{prefs, [this] { return QStringList{systemLocale}; }};
  AppearanceController appearance{prefs, ThemeController::instance()};
  TavroApp app{locale, *ThemeController::instance(), l10nHost};
  const AppLocalizations& l10n() const { return *l10nHost.l10n(); }
};

// The demo service and a session over it, not yet restored.
struct SessionFixture {
  fake::FakeService svc;
  MemoryPreferences prefs;
  SecureTokenStore tokens{prefs, std::make_unique<MemorySecureStorage>(std::make_shared<MemorySecureStorage::State>())};
  std::unique_ptr<TestClient> api;
  std::unique_ptr<SessionController> session;

  SessionFixture() {
    svc.installService();
    (void)svc.start();
    api = clientFor(baseOf(svc));
    session = std::make_unique<SessionController>(
        *api, [](const std::optional<User>&) {}, prefs, tokens, [] { return QStringLiteral("Tavro (test)"); },
        []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
  }
  SessionFixture(const SessionFixture&) = delete;
  SessionFixture& operator=(const SessionFixture&) = delete;
  ~SessionFixture() { settle(); }

  /// Runs a session step to its end; false (with the reason logged) when it failed.
  bool run(QCoro::Task<> task) {
    const auto outcome = finish(std::move(task));
    if (outcome.error) qWarning("%s", outcome.error->what());
    return outcome.value.has_value();
  }
};

// The fake service, a restored session over it and the screen in a window.
struct ScreenFixture : SessionFixture {
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;

  /// `prepare` runs on the restored session before the screen is made.
  explicit ScreenFixture(const char* qml, int width = 720, int height = 1000,
                         const std::function<void(ScreenFixture&)>& prepare = {}) {
    (void)finish(session->restore());
    if (prepare) prepare(*this);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(QByteArray("import QtQuick\nimport QtQuick.Controls\nimport Tavro\n"
                                 "ThemedWindow { id: root; visible: true\n"
                                 "  property SessionController session\n  ") +
                          qml + "\n}",
                      QUrl(QStringLiteral("qrc:/test/Screen.qml")));
    QObject* root = component.createWithInitialProperties(
        {{"session", QVariant::fromValue(session.get())}, {"width", width}, {"height", height}});
    if (!root) qWarning("%s", qPrintable(component.errorString()));
    window.reset(qobject_cast<QQuickWindow*>(root));
    window->requestActivate();
    (void)QTest::qWaitForWindowActive(window.get());
  }
  ~ScreenFixture() {
    window.reset();
    settle();
  }

  fake::DemoAccounts& accounts() { return fake::demoAccounts(svc); }

  QQuickItem* item(const QString& name) const { return findItem(window->contentItem(), name); }
  /// Shown: present and visible (an item, or a popup).
  bool shownPopup(const QString& name) const {
    QObject* popup = window->findChild<QObject*>(name);
    return popup && popup->property("visible").toBool();
  }
  QQuickItem* shown(const QString& name) const {
    QQuickItem* found = item(name);
    return found && found->isVisible() ? found : nullptr;
  }
  /// The first object of a type in the window (a screen's controller).
  template <class T>
  T* find() const {
    return window->findChild<T*>();
  }
  QString text(const QString& name) const {
    QQuickItem* found = item(name);
    return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
  }
  bool click(const QString& name) {
    QQuickItem* found = shown(name);
    if (!found || !found->isEnabled()) return false;
    QMetaObject::invokeMethod(found, "clicked");
    return true;
  }
  /// Types into a field as a person would.
  void type(const QString& name, const QString& keys) {
    QQuickItem* field = item(name);
    QVERIFY2(field, qPrintable(name));
    field->forceActiveFocus();
    keyClicks(window.get(), keys);
  }
  size_t sent(const char* path) const { return svc.requestsTo(path).size(); }
};

}  // namespace tavro::test
