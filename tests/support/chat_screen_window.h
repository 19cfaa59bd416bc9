#pragma once
// The chat screen in a window of its own (with the snack bar, as the app has
// it) over a chat state and, optionally, a session; items found by element
// key in the window and in its overlay (drawers, menus, sheets).

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

#include "chat/chat_controller.h"
#include "services/session_controller.h"
#include "support/qml_window.h"

namespace tavro::test {

/// Shown, and given a width by its layout.
inline bool visibleOnScreen(QQuickItem* item) { return item && item->isVisible() && item->width() > 0; }

struct ChatScreenWindow {
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
  QQuickItem* screen = nullptr;

  /// Makes the window; the caller owns `chat` and `session`, and ends the
  /// window (`window.reset()`) before them.
  void open(ChatController* chat, SessionController* session = nullptr) {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(themedWindow(1280, 800,
                                   "  property alias screen: screen\n"
                                   "  ChatScreen { id: screen; anchors.fill: parent }\n"
                                   "  SnackBar { }"),
                      QUrl(QStringLiteral("qrc:/test/ChatScreenWindow.qml")));
    window.reset(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) qFatal("%s", qPrintable(component.errorString()));
    screen = window->property("screen").value<QQuickItem*>();
    if (session) screen->setProperty("session", QVariant::fromValue(session));
    screen->setProperty("chat", QVariant::fromValue(chat));
  }
  ~ChatScreenWindow() { window.reset(); }

  /// In the window, else in its overlay.
  QQuickItem* overlayItem(const QString& name) const {
    if (QQuickItem* found = findItem(window->contentItem(), name)) return found;
    for (QQuickItem* child : window->findChildren<QQuickItem*>())
      if (child->objectName() == name) return child;
    return nullptr;
  }
  bool shown(const QString& name) const { return visibleOnScreen(overlayItem(name)); }
  bool popupShown(const QString& name) const {
    QObject* popup = window->findChild<QObject*>(name);
    return popup && popup->property("visible").toBool();
  }
  bool drawerOpen() const { return popupShown(QStringLiteral("drawer")); }
  void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window.get(), Qt::Key(key), modifiers);
  }
};

}  // namespace tavro::test
