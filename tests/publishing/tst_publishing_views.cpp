// The publish flow on screen against the fake service: the adaptive sheet at
// the breakpoint, a guest's account sheet, the site-name step and the first
// publication, the publication sheet's copy, open, update, unpublish and
// change of address.

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "l10n/l10n.h"
#include "services/tavro_app.h"
#include "main/tavro_main.h"
#include "platform/browser_readiness.h"
#include "publishing/publication_sheet_controller.h"
#include "publishing/site_name_controller.h"
#include "services/appearance_controller.h"
#include "chat/chat_testing.h"
#include "services/locale_controller.h"
#include "support/copied_texts.h"
#include "support/manual_clock.h"
#include "support/qml_window.h"
#include "support/screen_test.h"
#include "theme/theme_controller.h"
#include "util/clipboard.h"
#include "util/links.h"
#include "util/snack_host.h"

using tavro::test::ChatFixture;
using tavro::test::finish;
using tavro::test::runUntil;
using namespace std::chrono_literals;
namespace fake = tavro::fake;

// Drives the QML publish flow through a small window that joins the publish button, the flow and
// the snack bar. PublishFixture seeds a conversation in the fake service, opens it through the
// chat controllers and then builds the window, in that order. The tests click items by object
// name, run the event loop until the screen has caught up, and compare both what is shown and
// which requests the service recorded. Time comes from a manual clock, so delays pass when a test
// advances it. The global URL opener is replaced for the life of a fixture and records addresses
// instead of opening them.
const char* const kPublishWindow = R"(
import QtQuick
import QtQuick.Controls
import Tavro
ThemedWindow {
    id: root
    visible: true
    property ChatController chat
    property string messageKey
    property alias flow: flow
    CreationPreviewController { id: ws; chat: root.chat; messageKey: root.messageKey }
    PublishButton { objectName: "bouton"; workspace: ws; onPublishRequested: flow.start(ws.messageId) }
    PublishFlow { id: flow; anchors.fill: parent; chat: root.chat }
    SnackBar {}
}
)";

// Builds an assistant message whose content is a complete HTML page in a fenced block. The title
// is pasted in as it is, so it must be valid HTML text.
fake::Json pageReply(const std::string& id, const std::string& title) {
  return {{"id", id},
          {"role", "assistant"},
          {"status", "complete"},
          {"created_at", "2026-12-14T10:00:00Z"},
          {"content", "Voici :\n\n```html\n<!doctype html><html><head><title>" + title +
                          "</title></head><body><h1>Pain</h1></body></html>\n```\n"}};
}

// A conversation "Boulangerie | Accueil" with two pages, the second shown;
// `published` puts the first one online.
struct PublishFixture {
  // Members are built in this order and destroyed in reverse, so the clock is in place before the
  // chat fixture exists and outlives it.
  tavro::test::ManualClock timers;
  ChatFixture f;
  // Declared before the window so that the engine is destroyed after it.
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
  tavro::test::CopiedTexts clipboard;
  QList<QUrl> opened;
  // Member initialisers run before the constructor body, so this saves the opener that was set
  // before the body replaces it.
  tavro::UrlOpener previousOpener = tavro::urlOpener;

  explicit PublishFixture(int width = 900, bool published = false, bool guest = false, int height = 800)
      : f(guest) {
    // The lambda writes to this fixture through `this`, which is why the destructor has to put the
    // old opener back.
    tavro::urlOpener = [this](QUrl url) -> QCoro::Task<bool> {
      opened << url;
      co_return true;
    };
    (void)finish(f.chat->conversations()->loadConversations());
    {
      // The braces release the lock before openConversation, whose request is answered from the
      // same state.
      std::lock_guard lock(f.svc.state().lock());
      auto& store = f.svc.state().slot<fake::ContentStore>();
      // The first account is taken without a check, so the store must already hold one here.
      fake::AccountContent& a = store.accounts.begin()->second;
      a.conversations.push_back({{"id", "c_b"}, {"title", "Boulangerie | Accueil"}, {"updated_at", "2026-12-14T10:00:00Z"},
                                 {"starred", false}, {"project_id", nullptr}, {"unread", false}});
      // Two questions, each answered with a page: m_b2 is the first page and m_b4 the second. Both
      // carry the same title, so the suggested site name does not depend on which one is shown.
      a.messages["c_b"] = {{{"id", "m_b1"}, {"role", "user"}, {"content", "Une page"}, {"status", "complete"},
                            {"created_at", "2026-12-14T09:00:00Z"}},
                           pageReply("m_b2", "Boulangerie | Accueil"),
                           {{"id", "m_b3"}, {"role", "user"}, {"content", "Plus grand"}, {"status", "complete"},
                            {"created_at", "2026-12-14T10:00:00Z"}},
                           pageReply("m_b4", "Boulangerie | Accueil")};
      // The online site points at m_b2, version 1. With m_b4 shown it is therefore outdated, and a
      // test that needs a live site switches the window to m_b2.
      if (published)
        a.publications.push_back({{"slug", "pub_b"}, {"url", "https://boulangerie.example.net/"},
                                  {"subdomain", "boulangerie"}, {"message_id", "m_b2"}, {"version", 1},
                                  {"conversation_id", "c_b"}});
    }
    (void)finish(f.chat->opener()->openConversation(QStringLiteral("c_b")));
    // The window gets a plain pointer to the chat controller, which `f` goes on owning.
    window = tavro::test::makeQmlWindow(engine, kPublishWindow,
                                        {{"width", width}, {"height", height}, {"chat", QVariant::fromValue(f.chat.get())}});
    // A constructor cannot report a failed test to its caller, and the accessors below use the
    // window without a null check, so the run stops here.
    if (!window) qFatal("no publishing window");
    window->setProperty("messageKey", QStringLiteral("m_b4"));
  }
  ~PublishFixture() {
    // The window goes first, while the chat controller and engine it uses still exist. Settling
    // then lets work still queued finish before the recorder is taken out and the members are
    // destroyed.
    window.reset();
    tavro::test::settle();
    tavro::urlOpener = previousOpener;
  }

  QObject* flow() const { return window->property("flow").value<QObject*>(); }
  // `which` is the name of a property of the flow. An unknown name gives null, which shownPopup
  // would dereference.
  QObject* popup(const char* which) const { return flow()->property(which).value<QObject*>(); }
  bool shownPopup(const char* which) const { return popup(which)->property("visible").toBool(); }
  QQuickItem* item(const QString& name) const { return tavro::test::findItem(window->contentItem(), name); }
  // False both for an item that is hidden and for one that does not exist yet, so it can be polled
  // while the screen is still being built.
  bool visible(const QString& name) const {
    QQuickItem* found = item(name);
    return found && found->isVisible();
  }
  bool click(const QString& name) { return tavro::test::clickItem(window->contentItem(), name); }
  // Starts the flow without the button, with the message id the button would pass for m_b4. The
  // argument is a QVariant because that is how Qt exposes an untyped QML function parameter.
  void start() { QMetaObject::invokeMethod(flow(), "start", Q_ARG(QVariant, QStringLiteral("m_b4"))); }
  // The controller is read from the popup at each call, so a test sees the current one and not a
  // pointer kept from earlier.
  tavro::PublicationSheetController* sheet() const {
    return popup("publicationSheet")->property("sheetState").value<tavro::PublicationSheetController*>();
  }
  /// Runs the event loop, firing the timers that fall due at once.
  bool waitFor(const std::function<bool()>& done) {
    // Advancing by zero fires timers already due without moving the time. Longer delays do not run
    // out while waiting: a test has to advance the clock for them itself.
    return runUntil([&] {
      timers.advance(0ms);
      return done();
    });
  }
  // Counts requests for m_b4 alone; a publication of m_b2 would not appear here.
  std::vector<fake::Request> publishes() const { return f.svc.requestsTo("/api/messages/m_b4/publish"); }
};

class TestPublishingViews : public tavro::test::ScreenTest {
  Q_OBJECT

 public:
  // English is fixed because the tests compare labels and messages word for word.
  TestPublishingViews() : ScreenTest(QStringLiteral("en"), Motion::Still) {}

 private slots:
  void initTestCase() {
    // Comes before makeApp so that the app is already built with the browser marked unavailable.
    tavro::markBrowserUnavailable();
    makeApp();
  }

  // Pictures of the name step and the live sheet, under a real display with
  // TAVRO_SCREENSHOT_DIR set.
  void screenshots_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("width");
    // The widths lie on either side of the 640 breakpoint, so both the dialog and the bottom sheet
    // are pictured, and Arabic shows the layout from right to left.
    QTest::newRow("en light") << "en" << "light" << 900;
    QTest::newRow("en dark") << "en" << "dark" << 900;
    QTest::newRow("ar light") << "ar" << "light" << 900;
    QTest::newRow("ar dark small") << "ar" << "dark" << 420;
    QTest::newRow("en light small") << "en" << "light" << 420;
  }
  void screenshots() {
    const QString shots = qEnvironmentVariable("TAVRO_SCREENSHOT_DIR");
    if (shots.isEmpty()) QSKIP("TAVRO_SCREENSHOT_DIR is not set");
    QFETCH(QString, language);
    QFETCH(QString, mode);
    QFETCH(int, width);
    tavro::ThemeController::instance()->setMode(mode);
    app_->locale.select(language);
    // Gives each row its own file names, such as "ar-dark-420", so that no picture overwrites
    // another.
    const QString suffix = QStringLiteral("%1-%2-%3").arg(language, mode).arg(width);
    PublishFixture p(width, false, false, 720);
    p.start();
    // The button may not have been created yet, hence the null test before isEnabled.
    QVERIFY(p.waitFor([&] { return p.item("publier-nom") && p.item("publier-nom")->isEnabled(); }));
    // A wait in real time, unlike the manual clock, to let the window draw before it is grabbed.
    QTest::qWait(400);
    p.window->grabWindow().save(QDir(shots).filePath(QStringLiteral("publish-name-step-%1.png").arg(suffix)));
    QVERIFY(p.click("publier-nom"));
    QVERIFY(p.waitFor([&] { return p.shownPopup("publicationSheet"); }));
    QTest::qWait(800);
    p.window->grabWindow().save(QDir(shots).filePath(QStringLiteral("publish-live-sheet-%1.png").arg(suffix)));
    // Language and theme belong to the shared app and not to the fixture, so they are set back for
    // the tests that follow.
    app_->locale.select(QStringLiteral("en"));
    tavro::ThemeController::instance()->setMode(QStringLiteral("light"));
  }

  void theStepIsADialogWhenWideAndABottomSheetWhenNarrow_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dialog");
    // The two sides of the breakpoint: 640 is still wide, 639 is the first narrow width.
    QTest::newRow("640") << 640 << true;
    QTest::newRow("639") << 639 << false;
  }
  void theStepIsADialogWhenWideAndABottomSheetWhenNarrow() {
    QFETCH(int, width);
    QFETCH(bool, dialog);
    PublishFixture p(width);
    p.start();
    // Waits for `opened` and not `visible`, because a popup is visible as soon as its opening
    // transition starts and its position is final only at the end.
    QVERIFY(p.waitFor([&] { return p.popup("nameStep")->property("opened").toBool(); }));
    QObject* step = p.popup("nameStep");
    QCOMPARE(step->property("wide").toBool(), dialog);
    const qreal shownWidth = step->property("width").toReal();
    if (dialog) {
      // The window is 640 wide, so a dialog of at most 520 leaves room at the sides.
      QVERIFY(shownWidth <= 520);
    } else {
      QCOMPARE(shownWidth, qreal(width));
      // The sheet's top plus its height must meet the bottom of the window, 800 being the
      // fixture's default height.
      QCOMPARE(step->property("y").toReal() + step->property("height").toReal(), qreal(800));
    }
  }

  void aGuestGetsTheAccountSheetAndNoRequest() {
    PublishFixture p(900, false, true);
    QVERIFY(p.waitFor([&] { return p.visible("publier"); }));
    QVERIFY(p.click("publier"));
    QVERIFY(p.waitFor([&] { return p.shownPopup("accountSheet"); }));
    // The account sheet replaces the name step. The request lists are checked too, since the right
    // sheet could appear while a name check or a publication still went out.
    QVERIFY(!p.shownPopup("nameStep"));
    QVERIFY(p.publishes().empty());
    QVERIFY(p.f.svc.requestsTo("/api/publications/name-check").empty());
  }

  void aFirstPublicationGoesLiveWithItsQrCode() {
    PublishFixture p;
    QVERIFY(p.waitFor([&] { return p.visible("publier"); }));
    QCOMPARE(p.item("publier")->property("text").toString(), QStringLiteral("Publish"));
    QVERIFY(p.click("publier"));
    QVERIFY(p.waitFor([&] { return p.shownPopup("nameStep"); }));
    // The popup can be visible before its name may be submitted, so the button is waited for
    // separately.
    QVERIFY(p.waitFor([&] { return p.item("publier-nom") && p.item("publier-nom")->isEnabled(); }));
    // The suggestion comes from "Boulangerie | Accueil": the part before the bar, in lower case.
    QCOMPARE(p.item("nom-site")->property("text").toString(), QStringLiteral("boulangerie"));
    QVERIFY(p.click("publier-nom"));
    QVERIFY(p.waitFor([&] { return p.shownPopup("publicationSheet"); }));
    QCOMPARE(p.publishes().size(), std::size_t(1));
    // Parsed before comparing, so that spacing in the body does not matter.
    QVERIFY(tavro::Json::parse(p.publishes().front().body) == (tavro::Json{{"name", "boulangerie"}}));
    QCOMPARE(p.item("publication-titre")->property("text").toString(), QStringLiteral("Your site is live"));
    const QString url = p.sheet()->url();
    // The end of the address is compared because its beginning is up to the service. The QR code
    // and the copied text are then held against this same value.
    QVERIFY(url.endsWith(QStringLiteral("/sites/boulangerie")));
    QVERIFY(p.item("qr-publication")->isVisible());
    QCOMPARE(p.item("qr-code")->property("text").toString(), url);
    // The button beside the workspace now shows the live chip.
    QVERIFY(p.waitFor([&] { return p.visible("en-ligne"); }));

    // Copy link: the full address, "Link copied" for 2 s.
    QVERIFY(p.click("copier-lien-texte"));
    QCOMPARE(p.clipboard.texts, QStringList{url});
    QCOMPARE(p.item("copier-lien-texte")->property("text").toString(), QStringLiteral("Link copied"));
    // 1900 ms is still inside the two seconds; the 100 ms that follow reach exactly 2000 and bring
    // the first label back.
    p.timers.advance(1900ms);
    QVERIFY(p.sheet()->copied());
    p.timers.advance(100ms);
    QCOMPARE(p.item("copier-lien-texte")->property("text").toString(), QStringLiteral("Copy link"));

    QVERIFY(p.click("ouvrir-navigateur"));
    // Opening is a coroutine, so the recorded address is waited for before it is read.
    QVERIFY(p.waitFor([&] { return p.opened.size() == 1; }));
    QCOMPARE(p.opened.front().toString(), url);
  }

  void anAddressThatIsNoWebAddressIsNotOpened() {
    PublishFixture p;
    // Replaces the service's usual answer with a publication at a file address. The flow still
    // reaches the live sheet, and the address is refused only when it is to be opened.
    p.f.svc.on("POST", "/api/messages/m_b4/publish",
               fake::Response::json({{"publication",
                                      {{"slug", "pub_x"}, {"url", "file:///etc/passwd"}, {"subdomain", "x"},
                                       {"message_id", "m_b4"}, {"conversation_id", "c_b"}}}}));
    QVERIFY(p.waitFor([&] { return p.visible("publier"); }));
    p.start();
    QVERIFY(p.waitFor([&] { return p.item("publier-nom") && p.item("publier-nom")->isEnabled(); }));
    QVERIFY(p.click("publier-nom"));
    QVERIFY(p.waitFor([&] { return p.shownPopup("publicationSheet"); }));
    QVERIFY(p.click("ouvrir-navigateur"));
    QVERIFY(p.waitFor([&] { return tavro::SnackHost::instance()->message() == QStringLiteral("Couldn't open the link."); }));
    // Read after the message has appeared: by then the attempt is over, so an empty list means the
    // opener was never called.
    QVERIFY(p.opened.isEmpty());
  }

  void anOutdatedSiteIsUpdatedWithoutAName() {
    PublishFixture p(900, true);
    QVERIFY(p.waitFor([&] { return p.visible("publier"); }));
    // m_b2 is online while m_b4 is shown, so the button offers an update.
    QCOMPARE(p.item("publier")->property("text").toString(), QStringLiteral("Update"));
    QVERIFY(p.click("publier"));
    QVERIFY(p.waitFor([&] { return p.shownPopup("publicationSheet"); }));
    QCOMPARE(p.publishes().size(), std::size_t(1));
    // An empty body asks for no name; the site already has one, and the name step is passed over.
    QVERIFY(p.publishes().front().body.empty());
    QCOMPARE(p.item("publication-titre")->property("text").toString(), QStringLiteral("Your site is up to date"));
    QVERIFY(!p.item("version-plus-recente")->isVisible());
  }

  void aConfirmedUnpublishTakesTheSiteOffline() {
    PublishFixture p(900, true);
    // Showing the page that is online turns the button into the live chip, which opens the sheet
    // without publishing.
    p.window->setProperty("messageKey", QStringLiteral("m_b2"));
    QVERIFY(p.waitFor([&] { return p.visible("en-ligne"); }));
    QVERIFY(p.click("en-ligne"));
    QVERIFY(p.waitFor([&] { return p.shownPopup("publicationSheet"); }));
    QVERIFY(p.click("depublier"));
    QVERIFY(p.waitFor([&] { return p.visible("confirmer-depublier"); }));
    // Cancelling changes nothing.
    QVERIFY(p.click("annuler-depublier"));
    QVERIFY(p.waitFor([&] { return !p.visible("confirmer-depublier"); }));
    // Requests are matched by path whatever their method, so this rules out a DELETE as well as a
    // change of address.
    QVERIFY(p.f.svc.requestsTo("/api/publications/pub_b").empty());
    QVERIFY(p.click("depublier"));
    QVERIFY(p.waitFor([&] { return p.visible("confirmer-depublier"); }));
    QVERIFY(p.click("confirmer-depublier"));
    QVERIFY(p.waitFor([&] { return !p.shownPopup("publicationSheet"); }));
    const auto deletes = p.f.svc.requestsTo("/api/publications/pub_b");
    // One request in all, counting the cancelled attempt, and its method is checked because a
    // rename uses the same path.
    QCOMPARE(deletes.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(deletes.front().method), QStringLiteral("DELETE"));
    QCOMPARE(tavro::SnackHost::instance()->message(), QStringLiteral("Your site is no longer online."));
    // The workspace has to follow: once the site is gone the chip gives way to the publish button.
    QVERIFY(p.waitFor([&] { return p.visible("publier"); }));
  }

  void aRenameRefusedForTooManyPublicationsSaysSo() {
    PublishFixture p(900, true);
    p.window->setProperty("messageKey", QStringLiteral("m_b2"));
    QVERIFY(p.waitFor([&] { return p.visible("en-ligne"); }));
    QVERIFY(p.click("en-ligne"));
    QVERIFY(p.waitFor([&] { return p.shownPopup("publicationSheet"); }));
    QVERIFY(p.click("modifier-adresse"));
    // names() is non-null while the address is being edited and null again once the edit has
    // ended, so the test uses it to tell the two apart.
    QVERIFY(p.waitFor([&] { return p.sheet()->names() != nullptr; }));
    QCOMPARE(p.sheet()->names()->status(), tavro::SiteNameController::Status::Current);
    // The field starts with the site's present name, so there is nothing to save yet.
    QVERIFY(!p.item("enregistrer-adresse")->isEnabled());
    // 17 is the length of "boulangerie-paris": 11 letters, the hyphen and 5 more.
    p.sheet()->names()->edit(QStringLiteral("boulangerie-paris"), 17);
    // The name check waits for a pause in typing. waitFor adds no time, so without this step the
    // check would never be sent and the button would stay disabled.
    p.timers.advance(350ms);
    QVERIFY(p.waitFor([&] { return p.item("enregistrer-adresse")->isEnabled(); }));
    const auto checks = p.f.svc.requestsTo("/api/publications/name-check");
    QCOMPARE(checks.size(), std::size_t(1));
    // The check names the site being renamed, unlike one for a first publication, which has no
    // slug yet.
    QCOMPARE(QString::fromStdString(checks.front().param("slug")), QStringLiteral("pub_b"));
    p.f.svc.on("PATCH", "/api/publications/pub_b", fake::Response::error(429, "rate_limited"));
    QVERIFY(p.click("enregistrer-adresse"));
    QVERIFY(p.waitFor([&] { return !p.sheet()->renameError().isEmpty(); }));
    QCOMPARE(p.sheet()->renameError(), QStringLiteral("Too many publications in a row. Try again in a moment."));
    // A refusal leaves the edit open with the name typed, which is what allows the second click
    // below to save without another edit.
    QVERIFY(p.sheet()->names() != nullptr);

    // Answered: the new address, and a note naming the old one.
    p.f.svc.clearRoutes();
    // With the 429 route cleared the service handles the rename itself, so the same click now
    // succeeds.
    QVERIFY(p.click("enregistrer-adresse"));
    QVERIFY(p.waitFor([&] { return p.sheet()->names() == nullptr; }));
    QVERIFY(p.sheet()->url().endsWith(QStringLiteral("/sites/boulangerie-paris")));
    QVERIFY(p.sheet()->oldAddressNote().contains(QStringLiteral("address boulangerie.example.net no")));
  }
};

TAVRO_APP_TEST_MAIN(TestPublishingViews)
#include "tst_publishing_views.moc"
