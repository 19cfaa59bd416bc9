#pragma once
// A window made from QML text over the Tavro module, for tests that load a
// view on its own; items found by element key; screenshots on request.

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QVariantMap>
#include <memory>

#include "main/tavro_main.h"

namespace tavro::test {

inline QQuickItem* findItem(QQuickItem* root, const QString& name) {
  if (!root) return nullptr;
  if (root->objectName() == name) return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = findItem(child, name)) return found;
  return nullptr;
}

/// Presses the visible, enabled item `name` under `root` (its `clicked`);
/// false when there is none to press.
inline bool clickItem(QQuickItem* root, const QString& name) {
  QQuickItem* found = findItem(root, name);
  if (!found || !found->isVisible() || !found->isEnabled()) return false;
  QMetaObject::invokeMethod(found, "clicked");
  return true;
}

/// A window from `qml` (a whole file whose root is a window) over the Tavro
/// module of `engine`, made with these initial properties; empty, with
/// `error` saying why, when it failed.
inline std::unique_ptr<QQuickWindow> makeQmlWindow(QQmlEngine& engine, const QByteArray& qml,
                                                   const QVariantMap& properties = {}, QString* error = nullptr) {
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  QQmlComponent component(&engine);
  component.setData(qml, QUrl(QStringLiteral("qrc:/test/Window.qml")));
  std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.createWithInitialProperties(properties)));
  if (!window && error) *error = component.errorString();
  if (!window) qWarning("%s", qPrintable(component.errorString()));
  return window;
}

// A window from `qml` made with these initial properties (makeQmlWindow).
struct QmlWindow {
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
  QString error;

  explicit QmlWindow(const QByteArray& qml, const QVariantMap& properties = {})
      : window(makeQmlWindow(engine, qml, properties, &error)) {}
  ~QmlWindow() { window.reset(); }

  /// Made and shown.
  bool exposed() const { return window && QTest::qWaitForWindowExposed(window.get()); }
  QQuickItem* item(const QString& name) const { return findItem(window->contentItem(), name); }
};

/// A window `width` × `height` on the theme's background, laid out right to
/// left in a right-to-left language, holding `body` (its id is `window`);
/// `imports` adds modules that `import Tavro` does not bring (those loaded on
/// first use).
inline QByteArray themedWindow(int width, int height, const char* body, const char* imports = "") {
  return QByteArray("import QtQuick\nimport QtQuick.Controls\nimport Tavro\n") + imports +
         "ThemedWindow {\n  id: window\n  visible: true\n  width: " +
         QByteArray::number(width) + "\n  height: " + QByteArray::number(height) + "\n" + body + "\n}\n";
}

/// The data columns "mode" and "language" of a view checked in both themes
/// and right to left: rows "light", "dark" and "<rtlMode>, right to left".
inline void addThemeRows(const QString& rtlMode) {
  QTest::addColumn<QString>("mode");
  QTest::addColumn<QString>("language");
  QTest::newRow("light") << QStringLiteral("light") << QStringLiteral("en");
  QTest::newRow("dark") << QStringLiteral("dark") << QStringLiteral("en");
  QTest::newRow(qPrintable(rtlMode + QStringLiteral(", right to left"))) << rtlMode << QStringLiteral("ar");
}

/// Where a screenshot goes when TAVRO_SCREENSHOT_DIR names a folder:
/// `<base>-<mode>.png`, with "-<language>" after the mode for other
/// languages than English; empty when no folder is named.
inline QString screenshotPath(const QString& base, const QString& mode, const QString& language) {
  const QString folder = qEnvironmentVariable("TAVRO_SCREENSHOT_DIR");
  if (folder.isEmpty()) return {};
  const QString name = language == QLatin1String("en") ? mode : mode + u'-' + language;
  return QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(base, name));
}

}  // namespace tavro::test

// The `main` of a test that needs the application set up as the program sets
// it up (fonts, the style, the browser engine).
#define TAVRO_APP_TEST_MAIN(TestClass)   \
  int main(int argc, char** argv) {      \
    ::tavro::prepareApplication();       \
    QGuiApplication app(argc, argv);     \
    ::tavro::configureApplication(app);  \
    TestClass test;                      \
    return QTest::qExec(&test, argc, argv); \
  }
