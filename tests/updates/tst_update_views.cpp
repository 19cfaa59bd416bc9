// The update views offscreen over a controller whose checks the test
// answers: the required-update screen over everything, the banner's place at
// 699 and 700 wide, the offer dialog and the updates card.

#include <QTest>

#include "api/api_exception.h"
#include "api/app_update_signals.h"
#include "demo/updates.h"
#include "support/notice_spy.h"
#include "support/screen_test.h"
#include "updates/update_controller.h"
#include "util/async.h"

using namespace tavro;

namespace {

// Puts update verdicts through a real UpdateController and reads the result off named QML items.
// The controller gets a lambda in place of the service: offline_, answer_ and pending_ decide
// whether a check fails, answers at once or waits. The tests set that state, run a check and then
// poll the items, since the views may follow later in the event loop. init builds the controller
// and publishes it as the global instance, and cleanup takes it back.
const char* kUpdGateBody = R"(
  UpdateGate {
    anchors.fill: parent
    Item { objectName: "contenu"; anchors.fill: parent }
  }
  AppDialog { objectName: "autre-fenetre"; title: "Other" }
)";

const char* kUpdCardBody = R"(
  Column {
    anchors.fill: parent
    anchors.margins: 16
    UpdatesCard { width: parent.width }
  }
)";

}  // namespace

// init and cleanup run around each slot and each data row, so the controller, the preferences and
// the answers start afresh there. signals_ is kept for the whole run.
class TestUpdateViews : public test::ScreenTest {
  Q_OBJECT

 public:
  TestUpdateViews() : ScreenTest(QStringLiteral("en-GB"), Motion::Still) {}

 private:
  MemoryPreferences prefs_;
  AppUpdateSignals signals_;
  std::unique_ptr<UpdateController> updates_;
  /// The answer of the next check; none: the check waits for `release`.
  std::optional<Json> answer_;
  std::optional<SharedOutcome<Json>> pending_;
  bool offline_ = false;

  // The client reports itself as 1.4.0+10, which the card later shows as 1.4.0 (10). The URL
  // callback reports success and does nothing else.
  void makeController() {
    updates_ = std::make_unique<UpdateController>(
        ClientIdentity(QStringLiteral("windows"), QStringLiteral("1.4.0+10"), QStringLiteral("direct")),
        std::make_unique<PlatformUpdater>(QStringLiteral("windows"), QStringLiteral("direct"), nullptr,
                                          [](QUrl) -> QCoro::Task<bool> { co_return true; }),
        signals_, prefs_, [this](QList<std::pair<QString, QString>>) -> QCoro::Task<Json> {
          // offline_ wins over answer_, so a test can cut the connection without clearing the
          // answer first.
          if (offline_) throw ApiException::network(QStringLiteral("http://127.0.0.1:9"));
          if (answer_) co_return *answer_;
          // With no answer set, the outcome is stored before the coroutine suspends on it;
          // otherwise the test would have nothing to settle and the check would hang.
          SharedOutcome<Json> waiting;
          pending_ = waiting;
          co_return co_await waiting;
        });
    UpdateController::setInstance(updates_.get());
  }
  // Leaves answer_ set, so later checks get the same verdict until a test replaces it. finish
  // waits for the check to end, but callers still poll for the items.
  void verdict(Json answer) {
    answer_ = std::move(answer);
    (void)test::finish(updates_->check());
  }
  // Takes one picture in English and one in Arabic. An empty path returns before theme or locale
  // is touched, and a failed QVERIFY in here ends only this helper, not the calling slot.
  void shoot(QQuickWindow* window, const QString& base) {
    const QString theme = qEnvironmentVariable("TAVRO_SCREENSHOT_THEME", QStringLiteral("light"));
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
      const QString path = test::screenshotPath(base, theme, language);
      if (path.isEmpty()) return;
      ThemeController::instance()->setMode(theme);
      app_->locale.select(language);
      QTest::qWait(300);
      QVERIFY(window->grabWindow().save(path));
    }
    app_->locale.select(QStringLiteral("en"));
  }

 private slots:
  void init() {
    prefs_ = MemoryPreferences();
    offline_ = false;
    answer_.reset();
    pending_.reset();
    makeController();
  }
  void cleanup() {
    // The global pointer is cleared before its object is destroyed; the other order would leave it
    // dangling.
    UpdateController::setInstance(nullptr);
    updates_.reset();
  }

  // A required update covers the program and the dialog open over it.
  void requiredReplacesEverything() {
    test::QmlWindow w(test::themedWindow(900, 700, kUpdGateBody));
    QVERIFY2(w.exposed(), qPrintable(w.error));
    QMetaObject::invokeMethod(w.item(QStringLiteral("autre-fenetre")) ? w.item("autre-fenetre") : nullptr, "open");
    QVERIFY(w.item(QStringLiteral("contenu"))->isVisible());
    Json required = fake::demoVerdict("update_required", "1.5.0", "Faster replies.", "Please update.");
    verdict(required);
    QTRY_VERIFY(w.item(QStringLiteral("mise-a-jour-requise")) &&
                w.item(QStringLiteral("mise-a-jour-requise"))->isVisible());
    // Covering is not enough: the content item itself must turn invisible.
    QVERIFY(!w.item(QStringLiteral("contenu"))->isVisible());
    QQuickItem* button = w.item(QStringLiteral("mise-a-jour-requise-bouton"));
    QCOMPARE(button->property("text").toString(), l10n().updateNow());
    QCOMPARE(w.item(QStringLiteral("mise-a-jour-requise-texte"))->property("text").toString(),
             l10n().updateRequiredBodyDownload());
    QCOMPARE(w.item(QStringLiteral("mise-a-jour-requise-nouvelle"))->property("text").toString(),
             l10n().updateNewVersion(QStringLiteral("1.5.0 (20)")));
    // The keyboard stays on the update button, and Tab shows its ring.
    QTRY_VERIFY(button->hasActiveFocus());
    // Escape must not dismiss the screen, and Tab must come back to the button.
    QTest::keyClick(w.window.get(), Qt::Key_Escape);
    QVERIFY(w.item(QStringLiteral("mise-a-jour-requise"))->isVisible());
    QTest::keyClick(w.window.get(), Qt::Key_Tab);
    QTRY_VERIFY(button->hasActiveFocus() && button->property("visualFocus").toBool());
    shoot(w.window.get(), QStringLiteral("update-required"));
    // The message equal to the body shows once.
    required["message"] = toStd(l10n().updateRequiredBodyDownload());
    verdict(required);
    QTRY_VERIFY(!w.item(QStringLiteral("mise-a-jour-requise-message"))->isVisible());
    verdict(Json{{"status", "ok"}});
    QTRY_VERIFY(w.item(QStringLiteral("contenu"))->isVisible());
  }

  // Centred below 700 wide, at the end corner from 700.
  void bannerPlace_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("language");
    QTest::addColumn<double>("x");
    // The banner is 400 wide and centred: (699 - 400) / 2 = 149.5, hence the double column.
    QTest::newRow("699") << 699 << "en" << (699 - 400) / 2.0;
    // One pixel wider, it sits at the end with a margin of 12: 700 - 400 - 12 = 288.
    QTest::newRow("700") << 700 << "en" << 700.0 - 400 - 12;
    // Right to left, the end is the left edge, so x is the margin alone.
    QTest::newRow("700, right to left") << 700 << "ar" << 12.0;
  }
  void bannerPlace() {
    QFETCH(int, width);
    QFETCH(QString, language);
    QFETCH(double, x);
    app_->locale.select(language);
    test::QmlWindow w(test::themedWindow(width, 600, kUpdGateBody));
    QVERIFY2(w.exposed(), qPrintable(w.error));
    verdict(fake::demoVerdict("update_available", "1.5.0", "Faster replies.\nA new look."));
    QQuickItem* banner = w.item(QStringLiteral("mise-a-jour-disponible"));
    QTRY_VERIFY(banner && banner->isVisible());
    QCOMPARE(banner->x(), x);
    QCOMPARE(qRound(banner->width()), 400);
    QCOMPARE(w.item(QStringLiteral("mise-a-jour-texte"))->property("text").toString(),
             l10n().updateAvailableBodyDownload(QStringLiteral("1.5.0 (20)")));
    // The base name holds only the width, so the Arabic row would write over the pictures of the
    // other 700 row.
    if (language == u"en") shoot(w.window.get(), QStringLiteral("update-banner-") + QString::number(width));
    app_->locale.select(QStringLiteral("en"));
    // Later hides it.
    QVERIFY(test::clickItem(w.window->contentItem(), QStringLiteral("mise-a-jour-plus-tard")));
    QTRY_VERIFY(!banner->isVisible());
  }

  // The card: the version, a spinner while the start-up check runs, the
  // failure's message, then the version again.
  void card() {
    test::QmlWindow w(test::themedWindow(520, 200, kUpdCardBody));
    QVERIFY2(w.exposed(), qPrintable(w.error));
    QQuickItem* row = w.item(QStringLiteral("rechercher-mises-a-jour-ligne"));
    QVERIFY(row);
    QCOMPARE(row->property("subtitle").toString(), l10n().updateCurrentVersion(QStringLiteral("1.4.0 (10)")));
    shoot(w.window.get(), QStringLiteral("update-card"));
    test::NoticeSpy notices;
    // answer_ is empty here, so the check waits on pending_ and the checking state lasts until the
    // test ends it.
    auto startUp = test::start(updates_->check());
    QTRY_VERIFY(row->property("subtitle").toString() == l10n().updateChecking());
    QVERIFY(w.item(QStringLiteral("rechercher-mises-a-jour-spinner"))->isVisible());
    QVERIFY(!row->property("tappable").toBool());
    // The signal is sent directly because the row is not tappable now. If it started a second
    // request, pending_ would hold that one, and settling it would leave startUp waiting until
    // runUntil fails.
    QMetaObject::invokeMethod(row, "clicked");
    QVERIFY(pending_);
    // Set before the failure is delivered, so that the click below throws at once instead of
    // waiting on a new outcome.
    offline_ = true;
    pending_->setError(std::make_exception_ptr(ApiException::network(QStringLiteral("http://127.0.0.1:9"))));
    QVERIFY(test::runUntil([&] { return startUp->done; }));
    QTRY_VERIFY(row->property("tappable").toBool());
    // The start-up check's failure is silent.
    QVERIFY(notices.isEmpty());
    QVERIFY(test::clickItem(w.window->contentItem(), QStringLiteral("rechercher-mises-a-jour-ligne")));
    QTRY_COMPARE(notices.texts, QStringList{l10n().updateCheckFailed()});
    QTRY_COMPARE(row->property("subtitle").toString(), l10n().updateCurrentVersion(QStringLiteral("1.4.0 (10)")));
  }

  // From the settings: an offer without a version opens the dialog with the
  // generic body; "ok" says it is up to date.
  void settingsCheck() {
    test::QmlWindow w(test::themedWindow(900, 700, kUpdGateBody));
    QVERIFY2(w.exposed(), qPrintable(w.error));
    QObject asker;
    // The update has a method but no version, so the versioned text has nothing to show.
    answer_ = Json{{"status", "update_available"}, {"update", {{"method", "download"}}}};
    updates_->checkFromSettings(&asker);
    QQuickItem* body = nullptr;
    // Looked up again on each try, as the dialog may not exist yet; the assignment keeps the item
    // for the later checks.
    QTRY_VERIFY((body = w.item(QStringLiteral("fenetre-mise-a-jour-texte"))) && body->isVisible());
    QCOMPARE(body->property("text").toString(), l10n().updateAvailableBodyGeneric());
    QVERIFY(!w.item(QStringLiteral("mise-a-jour-disponible"))->isVisible());
    // A second check while the dialog is open must change the text of the same item; body is not
    // looked up again.
    answer_ = fake::demoVerdict("update_available", "1.5.0", "Faster replies.\nA new look for the settings.");
    updates_->checkFromSettings(&asker);
    QTRY_COMPARE(body->property("text").toString(), l10n().updateAvailableBodyDownload(QStringLiteral("1.5.0 (20)")));
    shoot(w.window.get(), QStringLiteral("update-dialog"));
    QVERIFY(test::clickItem(w.window->contentItem(), QStringLiteral("fenetre-mise-a-jour-plus-tard")));
    QTRY_VERIFY(!body->isVisible());
    answer_ = Json{{"status", "ok"}};
    // Made only now, so notices from the earlier offers cannot enter the exact comparison below.
    test::NoticeSpy notices;
    updates_->checkFromSettings(&asker);
    QTRY_COMPARE(notices.texts, QStringList{l10n().updateUpToDate()});
  }
};

TAVRO_APP_TEST_MAIN(TestUpdateViews)
#include "tst_update_views.moc"
