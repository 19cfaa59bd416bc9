// The reference of the start-up bench: an empty Qt Quick window that quits
// after its first frame (with --stay it stays, for its idle memory). Built a
// second time with the embedded browser's engine linked and set up before
// the application object, as the application does, to show what the engine
// costs at start by itself.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#ifdef TAVRO_BENCH_WITH_ENGINE
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#endif

int main(int argc, char* argv[]) {
#ifdef TAVRO_BENCH_WITH_ENGINE
  QtWebEngineQuick::initialize();
#endif
  QGuiApplication app(argc, argv);
  const bool stay = app.arguments().contains(QStringLiteral("--stay"));
  QQmlApplicationEngine engine;
  engine.loadData("import QtQuick\nWindow { width: 1280; height: 800; visible: true; color: \"white\" }");
  if (engine.rootObjects().isEmpty()) return 1;
  auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
  if (!stay) {
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app, [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); },
        Qt::QueuedConnection);
  }
  return app.exec();
}
