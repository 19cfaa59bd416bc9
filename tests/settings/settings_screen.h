#pragma once
// The settings window pushed over a screen stand-in in a window of its own,
// over a real session and chat state against the fake service, and its
// pictures when TAVRO_SCREENSHOT_DIR is set.

#include <QQuickItem>
#include <QTest>
#include <memory>

#include "chat/chat_controller.h"
#include "demo/content_store.h"
#include "settings/settings_controller.h"
#include "services/settings_drafts.h"
#include "settings/settings_launcher.h"
#include "support/notice_spy.h"
#include "support/qml_window.h"
#include "support/screen_fixture.h"
#include "theme/theme_controller.h"
#include "util/snack_host.h"

namespace tavro::test {

// What the window is pushed over: the screen that opens it, with a control
// the keyboard could reach, a list the wheel could scroll, and a snack bar.
inline const char* const kSettingsHost =
    "property int accountScreens: 0\n"
    "property int wheelsBehind: 0\n"
    "  Item { id: over; objectName: \"dessous\"; anchors.fill: parent;\n"
    "    function openAccountScreen() { root.accountScreens++ }\n"
    "    Flickable { objectName: \"derriere-defilant\"; anchors.fill: parent; contentHeight: 5000 }\n"
    // Counts the wheel events that reach the screen behind, then lets them on.
    "    MouseArea { anchors.fill: parent; acceptedButtons: Qt.NoButton;\n"
    "      onWheel: (wheel) => { root.wheelsBehind++; wheel.accepted = false } }\n"
    "    Item { objectName: \"derriere\"; width: 10; height: 10; activeFocusOnTab: true } }\n"
    "  SnackBar { z: 10 }";

enum class Who { account, guest, noPassword };

struct SettingsScreen : ScreenFixture {
  std::unique_ptr<ChatController> chat;
  QQuickItem* settings = nullptr;
  /// What reached the snack bar through `Notices` once signed in.
  NoticeSpy notices;

  SettingsScreen(int width, int height, Who who = Who::account,
                 const std::function<void(ScreenFixture&)>& prepare = {})
      : ScreenFixture(kSettingsHost, width, height, [&](ScreenFixture& f) {
          f.svc.state().slot<fake::ContentStore>().replyDelayMs = 0;
          if (prepare) prepare(f);
          if (who == Who::guest) {
            (void)finish(f.session->continueAsGuestTask());
          } else {
            (void)finish(f.session->login(QStringLiteral("demo@tavro.app"), QStringLiteral("demo-password"), {}));
            if (who == Who::noPassword) {
              {
                std::lock_guard lock(f.svc.state().lock());
                for (auto& [id, account] : f.accounts().accounts)
                  if (account.user.value("email", "") == "demo@tavro.app") {
                    account.password.clear();
                    account.user["has_password"] = false;
                  }
              }
              (void)finish(f.session->refreshUser());
            }
          }
        }) {
    chat = std::make_unique<ChatController>(*api, nullptr, who == Who::guest, prefs);
  }
  ~SettingsScreen() {
    SettingsLauncher::instance()->close();
    // What this test typed is not the next one's draft.
    SettingsLauncher::instance()->drafts()->clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.reset();
    chat.reset();
  }

  /// Pushes the window on `section` ("" for none).
  QQuickItem* push(const QString& section = {}) {
    settings = SettingsLauncher::instance()->pushSettings(item(QStringLiteral("dessous")), chat.get(), session.get(),
                                                          section);
    return settings;
  }
  SettingsController* state() const {
    return settings ? settings->property("state").value<SettingsController*>() : nullptr;
  }
  bool open() const { return SettingsLauncher::instance()->current() != nullptr; }
  /// In the window, else among its popups.
  QQuickItem* any(const QString& name) const {
    if (QQuickItem* found = item(name)) return found;
    for (QQuickItem* child : window->findChildren<QQuickItem*>())
      if (child->objectName() == name) return child;
    return nullptr;
  }
  /// The shown item of that name: a page on its way out may linger, hidden,
  /// until it is deleted.
  QQuickItem* shown(const QString& name) const {
    const auto isShown = [](QQuickItem* found) { return found->isVisible() && found->width() > 0; };
    if (QQuickItem* found = shownUnder(window->contentItem(), name)) return found;
    for (QQuickItem* found : window->findChildren<QQuickItem*>(name))
      if (isShown(found)) return found;
    return nullptr;
  }
  static QQuickItem* shownUnder(QQuickItem* root, const QString& name) {
    if (!root || !root->isVisible()) return nullptr;
    if (root->objectName() == name && root->width() > 0) return root;
    for (QQuickItem* child : root->childItems())
      if (QQuickItem* found = shownUnder(child, name)) return found;
    return nullptr;
  }
  bool visible(const QString& name) const { return shown(name) != nullptr; }
  bool press(const QString& name) {
    QQuickItem* found = shown(name);
    if (!found || !found->isEnabled()) return false;
    QMetaObject::invokeMethod(found, "clicked");
    return true;
  }
  /// Open: shown and its opening transition over (a dialog moves the focus
  /// to its first field only then, so typing earlier may land elsewhere).
  bool popupOpen(const QString& name) const {
    QObject* popup = window->findChild<QObject*>(name);
    if (!popup || !popup->property("visible").toBool()) return false;
    const QVariant opened = popup->property("opened");
    return !opened.isValid() || opened.toBool();
  }
  QString snack() const { return SnackHost::instance()->message(); }
  size_t requests(const std::string& method, const std::string& path) const {
    return countRequests(svc, path, [&](const fake::Request& r) { return r.method == method; });
  }
  /// Pictures of the window in English and Arabic, in the theme that
  /// TAVRO_SCREENSHOT_THEME names (light by default); the language is English
  /// again afterwards. Nothing without TAVRO_SCREENSHOT_DIR.
  void shoot(LocaleController& locale, const QString& base) {
    const QString theme = qEnvironmentVariable("TAVRO_SCREENSHOT_THEME", QStringLiteral("light"));
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
      const QString path = screenshotPath(base, theme, language);
      if (path.isEmpty()) return;
      ThemeController::instance()->setMode(theme);
      locale.select(language);
      // Colour changes animate over 200 ms.
      QTest::qWait(300);
      QVERIFY(window->grabWindow().scaled(window->width() * 3 / 4, window->height() * 3 / 4, Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation)
                  .save(path));
    }
    locale.select(QStringLiteral("en"));
  }
};

}  // namespace tavro::test
