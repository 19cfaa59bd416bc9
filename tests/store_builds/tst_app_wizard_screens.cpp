// The app wizard, the key section and the store-app guide offscreen against
// the fake service, pushed through the store-build pages: the rail from 900
// wide and "Step n of total" below it, Next refused under the name, the
// steps' keys, the key step's section (created key behind its dialog, the
// import sheet's refusals), the check step's checklist, and the guide's
// copy values.
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include "demo/store_builds.h"
#include "l10n/app_localizations.h"
#include "store_builds/build_app_wizard_controller.h"
#include "store_builds/build_files.h"
#include "store_builds/keystore_section_controller.h"
#include "store_builds/store_build_controller.h"
#include "support/api_test_support.h"
#include "support/notice_spy.h"
#include "support/qml_window.h"
#include "support/screen_fixture.h"
#include "support/screen_test.h"
#include "theme/theme_controller.h"

using namespace tavro;
using namespace tavro::storebuild;

namespace {

// Drives the wizard in a real window by object name, against a fake service that each fixture
// starts for itself. AwsFixture builds the service, client, controller and window in that order,
// and most tests then push a wizard page, click or call its controller, and wait with QTRY macros,
// since pages and replies arrive later. Results are read from the visible items, from the wizard's
// controller or from the requests the service received. The QML below is the window's content; its
// controller property is filled in when the window is created.
const char* const kPages = R"(
    property StoreBuildController controller
    property alias pages: pages
    StoreBuildPages {
        id: pages
        anchors.fill: parent
        controller: window.controller
        home: Component { StoreAccountsScreen {} }
    }
    SnackBar {}
)";

// Replaces the global buildFilePicker while it lives and hands out the queued files in order, one
// per pick. Once the list is empty, a pick returns no file. The function it installs captures
// this, so the object must stay in place until its destructor puts the saved picker back.
class AwsPicker {
 public:
  AwsPicker() : saved_(buildFilePicker) {
    // The kind asked for is ignored, so a test can hand over a file the caller should refuse.
    buildFilePicker = [this](BuildFileKind) -> QCoro::Task<std::optional<BuildPickedFile>> {
      std::optional<BuildPickedFile> next;
      if (!files.isEmpty()) next = files.takeFirst();
      co_return next;
    };
  }
  ~AwsPicker() { buildFilePicker = saved_; }
  QList<BuildPickedFile> files;

 private:
  BuildFilePicker saved_;
};

// The store-app guide of the wizard on top, opened for the demo's app 7.
QObject* awsOpenGuide(QQuickItem* page) {
  QObject* sheet = nullptr;
  // The class name of a QML type carries a generated suffix, hence the match on its beginning.
  // There is no break, so the last match is the one opened; with none, the function returns null,
  // which callers check.
  for (QObject* child : page->findChildren<QObject*>())
    if (QByteArray(child->metaObject()->className()).startsWith("CreateStoreAppSheet")) sheet = child;
  if (sheet)
    QMetaObject::invokeMethod(sheet, "openFor", Q_ARG(QVariant, QStringLiteral("7")),
                              Q_ARG(QVariant, QStringLiteral("google")), Q_ARG(QVariant, QVariant()));
  return sheet;
}

// Owns everything one test needs. The members are declared in order of dependency: the client
// talks to svc, the controller refers to the client, and the window holds a bare pointer to the
// controller.
struct AwsFixture {
  fake::FakeService svc;
  std::unique_ptr<test::TestClient> client;
  std::unique_ptr<StoreBuildController> controller;
  std::unique_ptr<test::QmlWindow> w;

  // The service must be running before its address is read, and the token set before the first
  // load. The load is finished before the window is made, so the pages start from a controller
  // that has already loaded.
  explicit AwsFixture(int width = 1000, int height = 900) {
    (void)svc.start();
    svc.installService();
    client = test::clientFor(test::baseOf(svc));
    client->setToken(QStringLiteral("demo-token"));
    controller = std::make_unique<StoreBuildController>(*client, false);
    (void)test::finish(controller->load());
    w = std::make_unique<test::QmlWindow>(test::themedWindow(width, height, kPages, "import Tavro.StoreBuilds\n"),
                                          QVariantMap{{"controller", QVariant::fromValue(controller.get())}});
  }
  ~AwsFixture() {
    // The window goes first because its QML still points to the controller. The client and the
    // service are destroyed after this body, so they are still there while the last work settles.
    w.reset();
    controller.reset();
    test::settle();
  }
  QObject* pages() const { return w->window->property("pages").value<QObject*>(); }
  // Read again at each call, so the answer changes with every push or pop. Keep the returned
  // pointer to compare pages later.
  QQuickItem* top() const { return pages()->property("currentItem").value<QQuickItem*>(); }
  QQuickItem* item(const QString& name) const { return w->item(name); }
  // An item can exist and yet be hidden or not laid out, so all three conditions are needed. A
  // missing item counts as not shown.
  bool shown(const QString& name) const {
    QQuickItem* found = item(name);
    return found && found->isVisible() && found->width() > 0;
  }
  bool click(const QString& name) { return test::clickItem(w->window->contentItem(), name); }
  // Works only while the wizard is the top page, because the controller is read from that page's
  // wizard property.
  BuildAppWizardController* wizard() const { return top()->property("wizard").value<BuildAppWizardController*>(); }
  /// Also among the popups.
  QQuickItem* anyItem(const QString& name) const {
    // Walks the window's object tree instead of its item tree and returns the first match that is
    // visible and has a width, so hidden namesakes are passed over.
    for (QQuickItem* child : w->window->findChildren<QQuickItem*>())
      if (child->objectName() == name && child->isVisible() && child->width() > 0) return child;
    return nullptr;
  }
  // The properties decide how the wizard starts: appId opens an existing app, while initialName
  // begins a new one that has no record until the first successful Next.
  QQuickItem* pushWizard(const QVariantMap& properties) {
    QMetaObject::invokeMethod(pages(), "pushAppWizard", Q_ARG(QVariant, properties), Q_ARG(QVariant, QVariant()));
    return top();
  }
  size_t count(const char* method, const std::string& path) const {
    return test::countRequests(svc, path, [method](const fake::Request& r) { return r.method == method; });
  }
};

}  // namespace

class TestAppWizardScreens : public tavro::test::ScreenTest {
  Q_OBJECT

 public:
  TestAppWizardScreens() : ScreenTest(QStringLiteral("en"), Motion::Still) {}

 private slots:
  // Qt Test runs this before each test function and each data row, so a layout or binding loop
  // fails the very case that caused it.
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Polish loop|Binding loop"))); }

  void theRailShowsFrom900_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("rail");
    QTest::newRow("narrow") << 700 << false;
    QTest::newRow("wide") << 1000 << true;
  }
  void theRailShowsFrom900() {
    QFETCH(int, width);
    QFETCH(bool, rail);
    AwsFixture f(width, 900);
    f.pushWizard({{"initialName", "Maze"}, {"userName", "Zoé"}});
    QTRY_VERIFY(f.shown("etape-identity"));
    QCOMPARE(f.shown("rail-identity"), rail);
    QCOMPARE(f.shown("etape-numero"), !rail);
    // The step number is read in both rows: on a wide window the item is hidden, but it exists and
    // keeps its text.
    QCOMPARE(f.item("etape-numero")->property("text").toString(), QStringLiteral("Step 1 of 6"));
    // Before the record exists the rail's rows cannot be tapped.
    if (rail) QVERIFY(!f.item("rail-identity")->isEnabled());
    // The two platform cards share the row equally, whatever their labels.
    QQuickItem* android = f.item("plateforme-android");
    QQuickItem* ios = f.item("plateforme-ios");
    // Without a minimum width, two cards that were not laid out yet would pass as equal.
    QVERIFY(android->width() > 100);
    // Less than one pixel of difference is allowed for rounding, and the wait gives the layout
    // time to settle.
    QTRY_VERIFY(qAbs(android->width() - ios->width()) < 1);
    QCOMPARE(android->height(), ios->height());
  }

  // A step opens at its top however far the one before was scrolled, and
  // the platform and choice cards keep their contents off their border.
  void eachStepOpensAtItsTop() {
    // The low window makes the steps taller than the view, so that there is something to scroll.
    AwsFixture f(1000, 520);
    f.pushWizard({{"appId", "7"}});
    BuildAppWizardController* wizard = f.wizard();
    QTRY_VERIFY(wizard->ready());
    QTRY_VERIFY(f.shown("etape-identity"));
    // Returns the smaller of the left and right gaps between a card and its content. A content 170
    // wide at x 12 in a card of 200 leaves 12 and 18, so the result is 12. A missing card or
    // content gives -1, which fails the comparison with 12.
    const auto inset = [&](const char* name) {
      QQuickItem* card = f.item(QString::fromLatin1(name));
      QQuickItem* content = card ? card->property("contentItem").value<QQuickItem*>() : nullptr;
      if (!content) return -1.0;
      return std::min(content->x(), card->width() - content->x() - content->width());
    };
    QVERIFY2(inset("plateforme-android") >= 12, qPrintable(QString::number(inset("plateforme-android"))));
    for (const char* next : {"etape-look", "etape-stores"}) {
      QQuickItem* page = nullptr;
      // Finds the step now on screen. Other items share the etape- prefix, such as the Next
      // button, so the type is tested as well.
      for (QQuickItem* child : f.w->window->findChildren<QQuickItem*>())
        if (child->objectName().startsWith(QLatin1String("etape-")) && child->inherits("QQuickFlickable")) page = child;
      QVERIFY(page);
      // The content must exceed the view by more than 100 before scrolling; otherwise the next
      // step could open at its top without proving anything.
      QTRY_VERIFY(page->property("contentHeight").toReal() > page->height() + 100);
      // Scrolls to the very end: content of 900 in a view of 500 gives 400.
      page->setProperty("contentY", page->property("contentHeight").toReal() - page->height());
      QVERIFY(f.click("etape-suivante"));
      QTRY_VERIFY(f.shown(QString::fromLatin1(next)));
      QTRY_COMPARE(f.item(QString::fromLatin1(next))->property("contentY").toReal(), 0.0);
    }
    QTRY_VERIFY(f.shown("piste-internal"));
    QVERIFY2(inset("piste-internal") >= 12, qPrintable(QString::number(inset("piste-internal"))));
  }

  void nextShowsTheNameErrorAndThenSaves() {
    AwsFixture f;
    f.pushWizard({{"initialName", ""}});
    QTRY_VERIFY(f.shown("champ-nom"));
    QVERIFY(f.click("etape-suivante"));
    QTRY_VERIFY(f.shown("champ-nom-erreur"));
    QCOMPARE(f.item("champ-nom-erreur")->property("text").toString(), QStringLiteral("Give your app a name."));
    // The refused Next must stay local: no app may be created without a name.
    QCOMPARE(f.count("POST", "/api/build/apps"), size_t(0));
    QQuickItem* name = f.item("champ-nom");
    name->setProperty("text", QStringLiteral("Maze"));
    // Setting the text from code does not count as an edit by the user, so the signal is sent by
    // hand to bring the new name to the wizard.
    QMetaObject::invokeMethod(name, "textEdited");
    QCOMPARE(f.wizard()->name(), QStringLiteral("Maze"));
    // The counter starts with an invisible left-to-right mark, which keeps "4 / 30" in that order
    // inside right-to-left text.
    QCOMPARE(f.item("champ-nom-compteur")->property("text").toString(), QStringLiteral("\u200E4 / 30"));
    // No user name was passed to the wizard, so the middle part is the fallback monapp.
    QCOMPARE(f.item("champ-identifiant-android")->property("text").toString(), QStringLiteral("com.monapp.maze"));
    QVERIFY(f.click("etape-suivante"));
    QTRY_VERIFY(f.shown("etape-look"));
    QCOMPARE(f.count("POST", "/api/build/apps"), size_t(1));
    QVERIFY(f.shown("choisir-icone"));
    QVERIFY(f.item("choisir-icone")->isEnabled());
    QVERIFY(f.shown("icone-absente"));
    // The record exists now, so the rail's rows can be tapped, which they could not be before the
    // first save.
    QVERIFY(f.click("rail-identity"));
    QTRY_VERIFY(f.shown("etape-identity"));
  }

  void theKeyStepCreatesAKeyBehindItsDialog() {
    AwsFixture f;
    f.pushWizard({{"initialName", "Maze"}});
    BuildAppWizardController* wizard = f.wizard();
    QTRY_VERIFY(wizard->ready());
    // Each call must finish and return true before the next one. Four of them lead from the first
    // step, identity, to the fifth, which holds the key section.
    for (int i = 0; i < 4; ++i) QVERIFY(test::finish(wizard->next()).value);
    QTRY_VERIFY(f.shown("cle-absente"));
    QVERIFY(f.click("creer-cle"));
    QTRY_VERIFY(f.shown("cle-creee-plus-tard"));
    QTRY_VERIFY(f.shown("cle-presente"));
    // The key is already listed behind the open dialog, but replacing it has to wait until the
    // dialog is closed.
    QVERIFY(!f.item("remplacer-cle")->isEnabled());
    QVERIFY(f.click("cle-creee-plus-tard"));
    QTRY_VERIFY(f.item("remplacer-cle")->isEnabled());
  }

  void theImportSheetRefusesWrongFilesAndPasswords() {
    // Declared before the fixture, so it is destroyed after it and the window never outlives the
    // replaced picker.
    AwsPicker picker;
    // The order matters: the first pick gets the .jks file, which is refused, and the second gets
    // the .p12 file, which is accepted.
    picker.files = {{QStringLiteral("upload.jks"), QByteArray("jks"), {}},
                    {QStringLiteral("upload.p12"), QByteArray("p12"), {}}};
    AwsFixture f;
    {
      // The inner block releases the lock before the wizard starts sending requests to the
      // service.
      std::lock_guard lock(f.svc.state().lock());
      f.svc.state().slot<fake::StoreBuildDemo>().keyStorePassword = "right";
    }
    f.pushWizard({{"initialName", "Maze"}});
    BuildAppWizardController* wizard = f.wizard();
    QTRY_VERIFY(wizard->ready());
    for (int i = 0; i < 4; ++i) QVERIFY(test::finish(wizard->next()).value);
    QTRY_VERIFY(f.shown("importer-cle"));
    QVERIFY(f.click("importer-cle"));
    QTRY_VERIFY(f.shown("fichier-p12"));
    QVERIFY(f.click("fichier-p12"));
    QTRY_VERIFY(f.shown("fichier-p12-erreur"));
    QCOMPARE(f.item("fichier-p12-erreur")->property("text").toString(), QStringLiteral("Choose a .p12 or .pfx file."));
    QVERIFY(f.click("fichier-p12"));
    // Choosing a file of the right type clears the error left by the first one.
    QTRY_VERIFY(!f.shown("fichier-p12-erreur"));
    f.item("mot-de-passe-magasin")->setProperty("text", QStringLiteral("wrong"));
    QVERIFY(f.click("valider-import-cle"));
    QTRY_VERIFY(f.shown("import-cle-erreur"));
    QCOMPARE(f.item("import-cle-erreur")->property("body").toString(),
             QStringLiteral("This key couldn't be opened. Check the file and the passwords."));
    // Only the password changes for the second attempt: the sheet stays open after a refusal and
    // keeps the chosen file.
    f.item("mot-de-passe-magasin")->setProperty("text", QStringLiteral("right"));
    QVERIFY(f.click("valider-import-cle"));
    QTRY_VERIFY(f.shown("cle-presente"));
    // The sheet and its passwords are gone.
    QTRY_VERIFY(!f.item("mot-de-passe-magasin"));
  }

  void theCheckStepShowsTheChecklist() {
    AwsFixture f;
    f.pushWizard({{"appId", "7"}});
    BuildAppWizardController* wizard = f.wizard();
    QTRY_VERIFY(wizard->ready());
    // The app already has a record, so the rail leads straight to the last step without passing
    // through the others.
    QVERIFY(f.click("rail-check"));
    QTRY_VERIFY(f.shown("carte-verification"));
    QTRY_VERIFY(wizard->hasChecklist());
    // Opening the step runs the check by itself, and exactly once.
    QCOMPARE(f.count("POST", "/api/build/apps/7/check"), size_t(1));
  }

  // Opened from the pen of the app's page, the wizard takes the keys: Tab
  // moves inside it and Escape leaves it for the app's page.
  void theWizardFromTheAppPageTakesTheKeys() {
    AwsFixture f;
    QMetaObject::invokeMethod(f.pages(), "pushAppScreen", Q_ARG(QVariant, QStringLiteral("7")), Q_ARG(QVariant, QString()));
    // Kept to tell when the wizard has replaced this page on top, and to check at the end that
    // Escape returns to the same page instead of a new one.
    QQuickItem* appPage = f.top();
    QTRY_VERIFY(f.shown("modifier-app"));
    QVERIFY(f.click("modifier-app"));
    QTRY_VERIFY(f.top() != appPage);
    QQuickItem* wizardPage = f.top();
    QTRY_VERIFY(f.wizard()->ready());
    // Focus and keys are tested only once the pages are no longer busy.
    QTRY_VERIFY(!f.pages()->property("busy").toBool());
    QQuickItem* focus = f.w->window->activeFocusItem();
    QVERIFY(focus);
    QVERIFY2(focus == wizardPage || wizardPage->isAncestorOf(focus), qPrintable(focus->objectName()));
    QTest::keyClick(f.w->window.get(), Qt::Key_Tab);
    focus = f.w->window->activeFocusItem();
    // Stricter than the check before Tab: an item is not its own ancestor, so focus must now be on
    // something inside the page, not on the page itself.
    QVERIFY2(focus && wizardPage->isAncestorOf(focus), qPrintable(focus ? focus->objectName() : QString()));
    QTest::keyClick(f.w->window.get(), Qt::Key_Escape);
    QTRY_COMPARE(f.top(), appPage);
  }

  // The guide's text and value rows keep a margin inside the dialog and the
  // bottom sheet, and the key section's choices keep theirs around the icon.
  void theGuideAndTheKeyChoicesKeepTheirMargins_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("dialog") << 1000;
    QTest::newRow("bottom sheet") << 600;
  }
  void theGuideAndTheKeyChoicesKeepTheirMargins() {
    QFETCH(int, width);
    AwsFixture f(width, 900);
    f.pushWizard({{"appId", "7"}});
    QTRY_VERIFY(f.wizard()->ready());
    QVERIFY(awsOpenGuide(f.top()));
    QQuickItem* column = nullptr;
    // The assignment sits inside the retried condition, so the search is repeated until the
    // guide's column appears.
    QTRY_VERIFY((column = f.anyItem(QStringLiteral("creer-app-google"))) != nullptr);
    QQuickItem* frame = column->parentItem();
    while (frame && !frame->inherits("QQuickPopupItem")) frame = frame->parentItem();
    // The loop above climbs from the column to the popup that holds it, and ends on null if there
    // is none.
    QVERIFY(frame);
    QTRY_VERIFY(f.anyItem(QStringLiteral("valeur")));
    for (QQuickItem* inside : {column, f.anyItem(QStringLiteral("valeur"))}) {
      // Brings both items into the popup's coordinates, so that their margins are measured from
      // the same edge however deeply they are nested.
      const QRectF box = inside->mapRectToItem(frame, QRectF(0, 0, inside->width(), inside->height()));
      QVERIFY2(box.left() >= 16 && box.right() <= frame->width() - 16,
               qPrintable(QStringLiteral("%1 from %2 to %3 in %4").arg(inside->objectName()).arg(box.left()).arg(box.right()).arg(frame->width())));
    }

    // A second fixture with its own service, because the key choices are reached through a new app
    // that has no key yet.
    AwsFixture keys(width, 900);
    keys.pushWizard({{"initialName", "Maze"}});
    BuildAppWizardController* wizard = keys.wizard();
    QTRY_VERIFY(wizard->ready());
    for (int i = 0; i < 4; ++i) QVERIFY(test::finish(wizard->next()).value);
    QTRY_VERIFY(keys.shown("creer-cle"));
    QQuickItem* choice = keys.item(QStringLiteral("creer-cle"));
    QQuickItem* content = choice->property("contentItem").value<QQuickItem*>();
    QVERIFY(content);
    const QRectF inner = content->mapRectToItem(choice, QRectF(0, 0, content->width(), content->height()));
    QVERIFY(inner.left() >= 12 && inner.top() >= 12 && inner.right() <= choice->width() - 12);
  }

  void theStoreAppGuideHasTheValuesToCopy() {
    AwsFixture f;
    // The guide's values come from this controller alone; no page is pushed and no sheet is
    // opened.
    ChecklistActionsController guide;
    guide.setController(f.controller.get());
    const QVariantMap values = guide.storeAppGuide(QStringLiteral("7"), QStringLiteral("google"));
    QCOMPARE(values.value("name").toString(), QStringLiteral("Café Crème"));
    QCOMPARE(values.value("language").toString(), QStringLiteral("Français"));
    QCOMPARE(values.value("identifier").toString(), QStringLiteral("com.cafecreme.app"));
    // The demo app has an identifier for Google only, so Apple's guide must not offer that one.
    QCOMPARE(guide.storeAppGuide(QStringLiteral("7"), QStringLiteral("apple")).value("identifier").toString(), QString());
  }

  // Pictures of the look step, the key section and the store-app guide in
  // both themes and both directions, when TAVRO_SCREENSHOT_DIR is set.
  void screenshots() {
    if (qEnvironmentVariable("TAVRO_SCREENSHOT_DIR").isEmpty()) QSKIP("TAVRO_SCREENSHOT_DIR not set");
    // A failed QVERIFY in here leaves only the lambda: the test is marked as failed, but the
    // remaining pictures are still taken.
    auto save = [](AwsFixture& f, const char* base, const QString& mode, const QString& language) {
      QTest::qWait(300);
      QVERIFY(f.w->window->grabWindow().save(test::screenshotPath(QString::fromLatin1(base), mode, language)));
    };
    // Runs on every way out, including the early return of a failed check, so that later tests
    // find English and the light theme again.
    const auto restore = qScopeGuard([this] {
      app_->locale.select(QStringLiteral("en"));
      ThemeController::instance()->setMode(QStringLiteral("light"));
    });
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")})
      for (const QString& mode : {QStringLiteral("light"), QStringLiteral("dark")}) {
        // Language and theme are set before each fixture is created, so the pages are built with
        // them from the start.
        app_->locale.select(language);
        ThemeController::instance()->setMode(mode);
        {
          AwsFixture f(1000, 900);
          f.pushWizard({{"initialName", QStringLiteral("Café Crème")}});
          BuildAppWizardController* wizard = f.wizard();
          QTRY_VERIFY(wizard->ready());
          QVERIFY(test::finish(wizard->next()).value);
          QTRY_VERIFY(f.shown("etape-look"));
          save(f, "wizard-look", mode, language);
          // One step was already taken for the first picture, so three more reach the key section.
          for (int i = 0; i < 3; ++i) QVERIFY(test::finish(wizard->next()).value);
          QTRY_VERIFY(f.shown("cle-absente"));
          save(f, "wizard-key", mode, language);
        }
        {
          AwsFixture f(1000, 900);
          f.pushWizard({{"appId", "7"}});
          QTRY_VERIFY(f.wizard()->ready());
          QVERIFY(awsOpenGuide(f.top()));
          QTRY_VERIFY(f.anyItem(QStringLiteral("creer-app-fait")));
          save(f, "create-store-app", mode, language);
        }
      }
  }
};

TAVRO_APP_TEST_MAIN(TestAppWizardScreens)
#include "tst_app_wizard_screens.moc"
