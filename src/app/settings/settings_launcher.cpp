/*
 * Creates the settings window from its QML file, tracks one at a time as current_, and takes it
 * down again. Callers use pushSettings() directly or go through SettingsRoute, for which the chat
 * and session stored here are used. Opening and closing emit currentChanged, which also tells the
 * route whether a window is shown. The drafts belong to the launcher and are handed to each
 * window, so they outlast it.
 */
#include "settings/settings_launcher.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "chat/chat_controller.h"
#include "services/session_controller.h"
#include "services/settings_drafts.h"
#include "services/settings_route.h"
#include "settings/settings_sections.h"

namespace tavro {

namespace {
SettingsLauncher* g_launcher = nullptr;
}

SettingsLauncher::SettingsLauncher(QObject* parent) : QObject(parent), drafts_(new SettingsDrafts(this)) {
  SettingsRoute* route = SettingsRoute::instance();
  connect(route, &SettingsRoute::openRequested, this,
          [this](QQuickItem* over, const QString& key) { pushSettings(over, chat_, session_, key); });
  connect(route, &SettingsRoute::closeRequested, this, &SettingsLauncher::close);
  connect(this, &SettingsLauncher::currentChanged, route, [this, route] { route->setShown(current_ != nullptr); });
}

SettingsLauncher* SettingsLauncher::instance() {
  if (!g_launcher) g_launcher = new SettingsLauncher(nullptr);
  return g_launcher;
}

SettingsLauncher* SettingsLauncher::create(QQmlEngine*, QJSEngine*) {
  SettingsLauncher* launcher = instance();
  // Without this the QML engine would own the singleton and delete it with itself, while
  // g_launcher still pointed to it.
  QQmlEngine::setObjectOwnership(launcher, QQmlEngine::CppOwnership);
  return launcher;
}

void SettingsLauncher::setChat(ChatController* chat) {
  if (chat_ == chat) return;
  chat_ = chat;
  emit chatChanged();
}

void SettingsLauncher::setSession(SessionController* session) {
  if (session_ == session) return;
  session_ = session;
  emit sessionChanged();
}

QQuickItem* SettingsLauncher::pushSettings(QQuickItem* over, ChatController* chat, SessionController* session,
                                           const QString& section) {
  // An open window wins: the section, chat and session of the new call are ignored.
  if (current_) return current_;
  QQmlEngine* engine = over ? qmlEngine(over) : nullptr;
  QQuickWindow* window = over ? over->window() : nullptr;
  if (!engine || !window) return nullptr;
  QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavro/Settings/SettingsWindow.qml")));
  // The initial properties are in place before the component completes. An unknown section key is
  // passed as an empty string, meaning none.
  QObject* made = component.createWithInitialProperties(
      {{QStringLiteral("chat"), QVariant::fromValue(chat)},
       {QStringLiteral("session"), QVariant::fromValue(session)},
       {QStringLiteral("drafts"), QVariant::fromValue(drafts_)},
       {QStringLiteral("asked"), settings_rules::sectionFromKey(section) ? section : QString()}},
      engine->rootContext());
  auto* item = qobject_cast<QQuickItem*>(made);
  // Covers both a failed creation, where made is null, and a root object that is not an item.
  if (!item) {
    qWarning("%s", qPrintable(component.errorString()));
    delete made;
    return nullptr;
  }
  // The item's life ends through close(), not through the JavaScript garbage collector.
  QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
  // Inside the application window's own content item, beside the snack bar
  // (which shows above it) and in the focus scope a closing popup gives the
  // keys back to; the window's root item would take neither.
  auto* host = window->property("contentItem").value<QQuickItem*>();
  if (!host) host = window->contentItem();
  item->setParent(host);
  item->setParentItem(host);
  // Sized now: the window takes its first form.
  QMetaObject::invokeMethod(item, "opened");
  // Keys (Escape, Tab) go to the window from the start.
  item->forceActiveFocus();
  // These signals are declared in QML, so they can only be named by string; a wrong name gives a
  // warning at run time, not a compile error.
  connect(item, SIGNAL(closed()), this, SLOT(close()));
  connect(item, SIGNAL(accountRequested()), this, SLOT(openAccountScreen()));
  current_ = item;
  over_ = over;
  emit currentChanged();
  return item;
}

void SettingsLauncher::close() {
  if (!current_) return;
  QQuickItem* item = current_;
  // Cleared before the signal, so that the route reads the closed state. The item is deleted later
  // because close() can run from its own closed signal, while its code is still on the stack.
  current_ = nullptr;
  item->setVisible(false);
  item->deleteLater();
  emit currentChanged();
}

void SettingsLauncher::openAccountScreen() {
  close();
  // close() leaves over_ alone, and the QPointer is null if that screen has been destroyed. A
  // screen without this method is skipped.
  if (over_ && over_->metaObject()->indexOfMethod("openAccountScreen()") >= 0)
    QMetaObject::invokeMethod(over_, "openAccountScreen");
}

}  // namespace tavro

#include "moc_settings_launcher.cpp"
