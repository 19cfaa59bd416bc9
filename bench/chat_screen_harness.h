#pragma once
// The real chat screen for the benches: a ChatScreen in a themed window over
// a ChatController that talks to a fake service at `base`, with the
// program's language, appearance and incubation (views in the list's cache
// made a slice at a time between frames).

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <functional>
#include <memory>

#include "api/api_client.h"
#include "api/session_credentials.h"
#include "chat/chat_controller.h"
#include "l10n/l10n.h"
#include "services/appearance_controller.h"
#include "services/locale_controller.h"
#include "util/preferences.h"
#include "services/tavro_app.h"
#include "theme/theme_controller.h"

namespace tavro::bench {

struct BenchToken final : tavro::SessionCredentials {
  std::optional<QString> bearerToken() const override { return QStringLiteral("bench"); }
  bool humanCheckRequired() const override { return false; }
  void setHumanCheckRequired(bool) override {}
  void handleUnauthorized() override {}
};

struct ChatScreenHarness {
  tavro::MemoryPreferences prefs;
  tavro::L10n l10n{QStringLiteral("en")};
  tavro::LocaleController locale{prefs, [] { return QStringList{QStringLiteral("en-GB")}; }};
  tavro::AppearanceController appearance{prefs, tavro::ThemeController::instance()};
  tavro::TavroApp tavroApp{locale, *tavro::ThemeController::instance(), l10n};
  BenchToken token;
  std::unique_ptr<tavro::ApiClient> api;
  std::unique_ptr<tavro::ChatController> chat;
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;

  explicit ChatScreenHarness(const QString& base, int width = 1280, int height = 800) {
    api = std::make_unique<tavro::ApiClient>([base] { return base; }, [] { return QStringList(); },
                                             [] { return QStringLiteral("en"); },
                                             [](QString) -> QCoro::Task<> { co_return; });
    api->setCredentials(&token);
    chat = std::make_unique<tavro::ChatController>(*api, nullptr, false, prefs);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import QtQuick\nimport QtQuick.Controls\nimport Tavro\nThemedWindow {\n"
                                     "  visible: true\n  width: %1\n  height: %2\n"
                                     "  property alias screen: screen\n"
                                     "  ChatScreen { id: screen; anchors.fill: parent }\n}\n")
                          .arg(width)
                          .arg(height)
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/bench/ChatScreen.qml")));
    window.reset(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) qFatal("%s", qPrintable(component.errorString()));
    engine.setIncubationController(window->incubationController());
    window->property("screen").value<QQuickItem*>()->setProperty("chat", QVariant::fromValue(chat.get()));
  }
  ~ChatScreenHarness() {
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    chat->dispose();
    api->setCredentials(nullptr);
  }

  /// The objects of type T in the window's scene: its items and their
  /// non-visual children. A list's delegates hang from the scene, not from
  /// the window's object tree, so findChildren on the window misses them.
  template <class T>
  QList<T*> inScene() const {
    QList<T*> out;
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      for (QObject* child : item->children())
        if (auto* t = qobject_cast<T*>(child); t && !qobject_cast<QQuickItem*>(child)) out.append(t);
      if (auto* t = qobject_cast<T*>(item)) out.append(t);
      for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(window->contentItem());
    return out;
  }

  QQuickItem* messageList() const {
    for (QQuickItem* item : window->findChildren<QQuickItem*>())
      if (item->objectName().startsWith(QLatin1String("fil-")) && item->inherits("QQuickListView")) return item;
    return nullptr;
  }
};

}  // namespace tavro::bench
