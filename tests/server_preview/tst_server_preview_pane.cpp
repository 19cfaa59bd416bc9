// The server preview pane on screen against the fake service: the views
// follow the launch (invitation, machine, start-up with its step and log,
// the running page), a failure, and the toolbar's usage by width. With
// TAVRO_SCREENSHOT_DIR set to a folder, each state is saved there in both
// themes and both directions.
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include "support/api_test_support.h"
#include "demo/content_store.h"
#include "l10n/l10n.h"
#include "support/manual_clock.h"
#include "platform/browser_readiness.h"
#include "platform/browser_startup.h"
#include "server_preview/server_preview_controller.h"
#include "theme/theme_controller.h"

using namespace tavro;
using namespace std::chrono_literals;

// The tests share one QML engine and one language scope, while each builds its own Screen with a
// fresh fake service, client, clock and window. Whatever a Screen sets on the shared scope or on
// the theme singleton outlives it, so the next Screen has to set those again.
class TestServerPreviewPane : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The page's environment is made in this folder once the page loads.
    browserDataFolder = [this] { return data_.path(); };
    // The browser module comes from the build's QML folder, as in the program.
    engine_.addImportPath(QStringLiteral(TAVRO_QML_DIR));
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
  }
  void theViewsFollowTheLaunch_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("theme");
    QTest::newRow("en light") << "en" << "light";
    QTest::newRow("ar dark") << "ar" << "dark";
  }
  void theViewsFollowTheLaunch();
  void aFailureShowsItsLog();

 private:
  struct Screen;
  void snap(QQuickWindow* window, const QString& name);

  // One scope for the run: the engine keeps the singleton it was given.
  L10n scope_{QStringLiteral("en")};
  // Declared before the engine, so it is destroyed after it: members go in reverse order, and the
  // folder is removed once the engine is gone.
  QTemporaryDir data_;
  QQmlEngine engine_;
};

// Everything one launch needs, in order of dependence: the client speaks to the service, the
// controller uses the client, and the window shows the controller. The clock is declared ahead of
// the controller, so it is in place before any wait begins.
struct TestServerPreviewPane::Screen {
  L10n& scope;
  fake::FakeService svc;
  std::unique_ptr<test::TestClient> client;
  test::ManualClock clock;
  std::unique_ptr<ServerPreviewController> controller;
  std::unique_ptr<QQuickWindow> window;

  // The outcome is handed to the fake service, which ends the launch with it: "ready" leads to the
  // running page, "failed" to the error view.
  Screen(QQmlEngine& engine, L10n& l10n, const QString& language, const QString& theme,
         const std::string& outcome = "ready")
      : scope(l10n) {
    // The scope is shared by the whole run and may still hold the language of the previous Screen,
    // so it is set before any text is bound.
    scope.setLanguage(language);
    (void)svc.start();
    svc.installService();
    // With the value 2, a launch needs two advances of 2 s in the tests below before it reaches
    // its outcome, which leaves room to look at the steps between.
    svc.state().slot<fake::ContentStore>().previewReadyAfter = 2;
    svc.state().slot<fake::ContentStore>().previewOutcome = outcome;
    client = test::clientFor(test::baseOf(svc));
    client->setToken(QStringLiteral("demo-token"));
    controller = std::make_unique<ServerPreviewController>(*client);
    // Without animations a view is shown or hidden at once, and the visibility checks don't depend
    // on a transition's length.
    ThemeController::instance()->setAnimationDuration(0);
    ThemeController::instance()->setMode(theme);
    QQmlComponent component(&engine);
    // The placeholder receives "true" for Arabic and "false" otherwise, and childrenInherit
    // carries the mirroring down into the pane. The text goes through arg(), so another percent
    // sign followed by a digit in this QML would be taken for a placeholder too.
    component.setData(QStringLiteral(R"(
      import QtQuick
      import Tavro
      ThemedWindow {
        width: 720; height: 520; visible: true
        property alias pane: pane
        required property ServerPreviewController preview
        LayoutMirroring.enabled: %1
        LayoutMirroring.childrenInherit: true
        ServerPreviewPane {
          id: pane
          anchors.fill: parent
          controller: preview
          conversationId: "c1"
          messageId: "m1"
        }
        SnackBar {}
      }
    )").arg(language == QLatin1String("ar") ? "true" : "false").toUtf8(),
                      QUrl(QStringLiteral("qrc:/server_preview_test/Screen.qml")));
    // QVERIFY would merely return from this constructor and let the test carry on with a null
    // window; qFatal ends the run and prints the QML error.
    if (component.isError()) qFatal("%s", qPrintable(component.errorString()));
    // The preview property is marked required, so it has to be given at creation; setting it
    // afterwards would be too late. The cast yields null when creation failed or the root isn't a
    // window, which the next check catches.
    window.reset(qobject_cast<QQuickWindow*>(
        component.createWithInitialProperties({{"preview", QVariant::fromValue(controller.get())}})));
    if (!window) qFatal("%s", qPrintable(component.errorString()));
  }
  // The window goes first because its pane is bound to the controller, then the controller because
  // it uses the client. Pending work is then let run out while the client, the clock and the
  // service still exist, since members are destroyed after this body.
  ~Screen() {
    window.reset();
    controller.reset();
    test::settle();
  }
  // The search is by objectName and gives null when nothing matches. Tests that read a property
  // straight from the result first wait for the surrounding view to show.
  QQuickItem* find(const QString& name) const { return window->findChild<QQuickItem*>(name); }
  // A missing item counts as not shown, so this also works for a view that hasn't been created. A
  // hidden parent makes isVisible() false as well, so the answer covers the whole chain above the
  // item.
  bool shows(const QString& name) const {
    QQuickItem* item = find(name);
    return item && item->isVisible();
  }
  // The way in is from the window's alias to the pane and from there to its state object, on which
  // the tests call launch and stop.
  QObject* state() const { return window->property("pane").value<QQuickItem*>()->property("state").value<QObject*>(); }
};

// The return comes before the wait, so an ordinary run doesn't pay the 300 ms that give the scene
// time to be drawn before the grab.
void TestServerPreviewPane::snap(QQuickWindow* window, const QString& name) {
  const QString folder = qEnvironmentVariable("TAVRO_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  QTest::qWait(300);
  window->grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void TestServerPreviewPane::theViewsFollowTheLaunch() {
  QFETCH(QString, language);
  QFETCH(QString, theme);
  Screen s(engine_, scope_, language, theme);
  const QString suffix = QLatin1Char('-') + language + QLatin1Char('-') + theme;
  // If the invitation doesn't appear in time, the message prints the number of the view that is
  // current instead.
  QTRY_VERIFY2(s.shows(QStringLiteral("apercu-serveur-invitation")),
               qPrintable(QString::number(s.state()->property("view").toInt())));
  QVERIFY(s.find(QStringLiteral("apercu-serveur-lancer"))->isEnabled());
  // The method is called by name and its result is not looked at: a renamed method would surface
  // as a timeout on the next line.
  QMetaObject::invokeMethod(s.state(), "launch");
  QTRY_VERIFY(s.shows(QStringLiteral("apercu-serveur-demarrage")));
  // The expected text comes from the same scope the window uses, so one comparison serves both the
  // English and the Arabic row.
  QCOMPARE(s.find(QStringLiteral("apercu-serveur-etape"))->property("text").toString(),
           s.scope.l10n()->serverPreviewStepInstalling());
  QVERIFY(s.shows(QStringLiteral("apercu-serveur-journal")));
  snap(s.window.get(), QStringLiteral("server-preview-starting") + suffix);
  // The first 2 s take the launch from installing to building, the second from building to the
  // ready view. The test waits for the new step in between, so the second advance acts on a launch
  // that has already moved on.
  s.clock.advance(2s);
  QTRY_COMPARE(s.find(QStringLiteral("apercu-serveur-etape"))->property("text").toString(),
               s.scope.l10n()->serverPreviewStepBuilding());
  s.clock.advance(2s);
  QTRY_VERIFY(s.shows(QStringLiteral("apercu-serveur-pret")));
  QVERIFY(s.shows(QStringLiteral("apercu-serveur-minutes")));
  QCOMPARE(s.find(QStringLiteral("apercu-serveur-minutes"))->property("text").toString(),
           s.scope.l10n()->serverPreviewMinutesLeft(30));
  // The running project's page shows inside the pane.
  QTRY_COMPARE_WITH_TIMEOUT(s.find(QStringLiteral("pageView"))->property("title").toString(),
                            QStringLiteral("Demo server"), tavro::test::waitLimit(240000));
  snap(s.window.get(), QStringLiteral("server-preview-ready") + suffix);
  // Narrower than 560, the toolbar drops the usage.
  s.window->setWidth(540);
  QTRY_VERIFY(!s.shows(QStringLiteral("apercu-serveur-minutes")));
  QMetaObject::invokeMethod(s.state(), "stop");
  QTRY_VERIFY(s.shows(QStringLiteral("apercu-serveur-invitation")));
}

void TestServerPreviewPane::aFailureShowsItsLog() {
  Screen s(engine_, scope_, QStringLiteral("en"), QStringLiteral("light"), "failed");
  QMetaObject::invokeMethod(s.state(), "launch");
  QTRY_VERIFY(s.shows(QStringLiteral("apercu-serveur-demarrage")));
  s.clock.advance(2s);
  // The second advance must meet a wait that is already registered. The screen alone doesn't tell
  // when the next 2 s wait begins, so the clock is asked before time moves again.
  QTRY_VERIFY(s.clock.pending(2s));
  s.clock.advance(2s);
  QTRY_VERIFY(s.shows(QStringLiteral("apercu-serveur-echec")));
  QCOMPARE(s.find(QStringLiteral("apercu-serveur-erreur"))->property("text").toString(),
           s.scope.l10n()->serverPreviewErrorStartFailed());
  // The log that was visible during start-up stays available in the failure view, now with a
  // button to copy it.
  QVERIFY(s.shows(QStringLiteral("apercu-serveur-journal")));
  QVERIFY(s.shows(QStringLiteral("apercu-serveur-copier-journal")));
  snap(s.window.get(), QStringLiteral("server-preview-failed-en-light"));
  // The theme is switched under the live window, so both pictures show the same failure without a
  // second launch.
  ThemeController::instance()->setMode(QStringLiteral("dark"));
  snap(s.window.get(), QStringLiteral("server-preview-failed-en-dark"));
}

// A hand-written main, because QTEST_MAIN would create the application itself and leave no place
// for the browser's preparation, which is done before the application object exists.
int main(int argc, char** argv) {
  // Each screen's fake service, on this computer, serves the running page.
  prepareEmbeddedBrowser({QUrl(QStringLiteral("http://127.0.0.1"))});
  QGuiApplication app(argc, argv);
  TestServerPreviewPane test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_server_preview_pane.moc"
