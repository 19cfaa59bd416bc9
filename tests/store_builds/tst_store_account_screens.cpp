// The store-account forms and the accounts screen offscreen against the fake
// service: the Key ID's input rule, a submit without a file that sends
// nothing, the store's refusal with its detail, key bytes dropped when a
// file fails or the form goes, the Google key's e-mail; on the accounts
// screen the empty store, an added account, a cancelled removal, a failed
// check and a removal. Screens are pushed through the store-build pages, so
// closing one leaves the hub's controller as it was. With
// TAVRO_SCREENSHOT_DIR set (under Xvfb), the Apple form with a refusal and
// the accounts screen, light and dark, English and Arabic.
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "api/api_exception.h"
#include "demo/store_builds.h"
#include "l10n/app_localizations.h"
#include "services/locale_controller.h"
#include "store_builds/build_files.h"
#include "store_builds/store_account_form_controller.h"
#include "store_builds/store_build_controller.h"
#include "store_builds/store_build_texts.h"
#include "support/api_test_support.h"
#include "support/notice_spy.h"
#include "support/screen_fixture.h"
#include "support/qml_window.h"
#include "support/screen_test.h"
#include "theme/theme_controller.h"
#include "util/snack_host.h"

using namespace tavro;
using namespace tavro::storebuild;
using tavro::test::findItem;

namespace {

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

const QByteArray kAppleKey("-----BEGIN PRIVATE KEY-----\nMIGTAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBHkwdwIBAQQg\n-----END PRIVATE KEY-----\n");
const QByteArray kGoogleKey(
    R"({"type":"service_account","client_email":"tavro-build@cafe.iam.gserviceaccount.com","private_key":"-----BEGIN PRIVATE KEY-----\nx\n"})");

// Puts a scripted file picker in place while it lives; each pick hands the next file.
class SasPicker {
 public:
  SasPicker() : saved_(buildFilePicker) {
    buildFilePicker = [this](BuildFileKind kind) -> QCoro::Task<std::optional<BuildPickedFile>> {
      kinds.append(kind);
      std::optional<BuildPickedFile> next;
      if (!files.isEmpty()) next = files.takeFirst();
      co_return next;
    };
  }
  ~SasPicker() { buildFilePicker = saved_; }
  QList<BuildPickedFile> files;
  QList<BuildFileKind> kinds;

 private:
  BuildFilePicker saved_;
};

struct SasFixture {
  fake::FakeService svc;
  std::unique_ptr<test::TestClient> client;
  std::unique_ptr<StoreBuildController> controller;
  std::unique_ptr<test::QmlWindow> w;

  explicit SasFixture(int width = 1000, int height = 900, const std::function<void(SasFixture&)>& script = {}) {
    (void)svc.start();
    svc.installService();
    if (script) script(*this);
    client = test::clientFor(test::baseOf(svc));
    client->setToken(QStringLiteral("demo-token"));
    controller = std::make_unique<StoreBuildController>(*client, false);
    (void)test::finish(controller->load());
    w = std::make_unique<test::QmlWindow>(test::themedWindow(width, height, kPages, "import Tavro.StoreBuilds\n"),
                                          QVariantMap{{"controller", QVariant::fromValue(controller.get())}});
  }
  ~SasFixture() {
    w.reset();
    controller.reset();
    test::settle();
  }
  QObject* pages() const { return w->window->property("pages").value<QObject*>(); }
  QQuickItem* top() const { return pages()->property("currentItem").value<QQuickItem*>(); }
  QQuickItem* item(const QString& name) const { return w->item(name); }
  bool shown(const QString& name) const {
    QQuickItem* found = item(name);
    return found && found->isVisible() && found->width() > 0;
  }
  bool click(const QString& name) { return test::clickItem(w->window->contentItem(), name); }
  StoreAccountFormController* form() const { return top()->property("form").value<StoreAccountFormController*>(); }
  QQuickItem* pushForm(const char* which) {
    QMetaObject::invokeMethod(pages(), which, Q_ARG(QVariant, QVariant()));
    return top();
  }
  void type(const QString& field, const QString& text) {
    QQuickItem* input = item(field);
    QVERIFY2(input, qPrintable(field));
    input->setProperty("text", text);
    QMetaObject::invokeMethod(input, "textEdited");
  }
  size_t posts(const std::string& path) const {
    return test::countRequests(svc, path, [](const fake::Request& r) { return r.method == "POST"; });
  }
  size_t deletes(const std::string& path) const {
    return test::countRequests(svc, path, [](const fake::Request& r) { return r.method == "DELETE"; });
  }
};

}  // namespace

class TestStoreAccountScreens : public tavro::test::ScreenTest {
  Q_OBJECT

 public:
  TestStoreAccountScreens() : ScreenTest(QStringLiteral("en"), Motion::Still) {}

 private slots:
  void keyIdInputRule_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("pasted with dashes and spaces") << "ab-cd ef1234567xyz" << "ABCDEF1234";
    QTest::newRow("lower case") << "abc" << "ABC";
    QTest::newRow("accented letters dropped") << "é1Ä2" << "12";
  }
  void keyIdInputRule() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    SasFixture f;
    f.pushForm("addAppleAccount");
    QTRY_VERIFY(f.shown("champ-key-id"));
    f.type("champ-key-id", typed);
    QCOMPARE(f.item("champ-key-id")->property("text").toString(), kept);
    QCOMPARE(f.form()->keyId(), kept);
  }

  void guideAndFormByWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("sideBySide");
    QTest::newRow("one column below 900") << 700 << false;
    QTest::newRow("two columns from 900") << 1000 << true;
  }
  void guideAndFormByWidth() {
    QFETCH(int, width);
    QFETCH(bool, sideBySide);
    SasFixture f(width, 900);
    f.pushForm("addAppleAccount");
    QTRY_VERIFY(f.shown("formulaire-apple"));
    // Each step under the one before, whatever the width the guide was made at.
    QTRY_VERIFY(f.item("etape-5") && f.item("etape-5")->height() > 20);
    for (int n = 2; n <= 5; ++n) {
      QQuickItem* above = f.item(QStringLiteral("etape-%1").arg(n - 1));
      QQuickItem* step = f.item(QStringLiteral("etape-%1").arg(n));
      QTRY_VERIFY2(step->y() + 0.5 >= above->y() + above->height(),
                   qPrintable(QStringLiteral("%1: %2 < %3 + %4").arg(n).arg(step->y()).arg(above->y()).arg(above->height())));
    }
    const QPointF guide = f.item("etape-1")->mapToScene(QPointF(0, 0));
    const QPointF form = f.item("formulaire-apple")->mapToScene(QPointF(0, 0));
    QCOMPARE(form.x() > guide.x() + 200, sideBySide);
    QCOMPARE(form.y() > f.item("etape-5")->mapToScene(QPointF(0, 0)).y(), !sideBySide);
  }

  void fieldRules() {
    QVERIFY(validIssuerId(QStringLiteral("  57246542-96fe-1a63-e053-0824d011072a ")));
    QVERIFY(!validIssuerId(QStringLiteral("57246542-96fe-1a63-e053")));
    QVERIFY(validKeyId(QStringLiteral("ABC123DEF4")));
    QVERIFY(!validKeyId(QStringLiteral("abc123def4")));
  }

  void appleSubmitWithoutAFileSendsNothing() {
    SasFixture f;
    f.pushForm("addAppleAccount");
    QTRY_VERIFY(f.shown("connecter-apple"));
    QVERIFY(f.click("connecter-apple"));
    QTRY_VERIFY(f.shown("fichier-p8-erreur"));
    QCOMPARE(f.item("fichier-p8-erreur")->property("text").toString(), QStringLiteral("Choose the file."));
    QVERIFY(f.shown("champ-key-id-erreur"));
    QVERIFY(f.shown("champ-issuer-id-erreur"));
    QTest::qWait(50);
    QCOMPARE(f.posts("/api/build/accounts/apple"), size_t(0));
  }

  void applePickFillsTheKeyIdAndRefusesNonKeys() {
    SasPicker picker;
    picker.files = {{QStringLiteral("AuthKey_ABC123DEF4.p8"), kAppleKey, {}},
                    {QStringLiteral("AuthKey_ZZZZZZZZZZ.p8"), kAppleKey, {}},
                    {QStringLiteral("AuthKey_ZZZZZZZZZZ.p8"), QByteArray("not a key"), {}}};
    SasFixture f;
    f.pushForm("addAppleAccount");
    StoreAccountFormController* form = f.form();
    QVERIFY(form);
    QVERIFY(test::finish(form->pickTask()).value);
    QCOMPARE(picker.kinds, QList<BuildFileKind>{BuildFileKind::appleKey});
    QCOMPARE(form->keyId(), QStringLiteral("ABC123DEF4"));
    QTRY_COMPARE(f.item("champ-key-id")->property("text").toString(), QStringLiteral("ABC123DEF4"));
    QVERIFY(form->holdsKey());
    // A Key ID already there is never replaced.
    QVERIFY(test::finish(form->pickTask()).value);
    QCOMPARE(form->keyId(), QStringLiteral("ABC123DEF4"));
    // A file that is not a key: refused, and the key picked before is dropped.
    QVERIFY(test::finish(form->pickTask()).value);
    QVERIFY(!form->holdsKey());
    QCOMPARE(form->fileError(), l10n().storeBuildAppleKeyFileInvalid());
    QCOMPARE(form->fileName(), QStringLiteral("AuthKey_ZZZZZZZZZZ.p8"));
  }

  void keyBytesGoWhenTheFormCloses() {
    SasPicker picker;
    picker.files = {{QStringLiteral("AuthKey_ABC123DEF4.p8"), kAppleKey, {}}};
    SasFixture f;
    f.pushForm("addAppleAccount");
    QPointer<StoreAccountFormController> form = f.form();
    QVERIFY(test::finish(form->pickTask()).value);
    QVERIFY(form->holdsKey());
    QQuickItem* screen = f.top();
    QVERIFY(screen->hasActiveFocus());
    QTest::keyClick(f.w->window.get(), Qt::Key_Escape);
    QTRY_VERIFY(f.top() != screen);
    // Closed: the form drops its key whether or not its object is collected yet.
    QVERIFY(!form || !form->holdsKey());
    // The hub's controller stays as it was.
    QVERIFY(!f.controller->disposed());
    QCOMPARE(f.controller->gate(), StoreBuildController::BuildGate::open);
  }

  void appleRefusalWithTheStoresDetail() {
    SasPicker picker;
    picker.files = {{QStringLiteral("AuthKey_ABC123DEF4.p8"), kAppleKey, {}}};
    SasFixture f(1000, 900, [](SasFixture& s) {
      std::lock_guard lock(s.svc.state().lock());
      s.svc.state().slot<fake::StoreBuildDemo>().revokedKeyIds.insert("ABC123DEF4");
    });
    f.pushForm("addAppleAccount");
    QVERIFY(test::finish(f.form()->pickTask()).value);
    f.type("champ-issuer-id", QStringLiteral(" 57246542-96fe-1a63-e053-0824d011072a "));
    QVERIFY(f.click("connecter-apple"));
    QTRY_VERIFY(f.shown("refus-compte"));
    const QString refusal = f.form()->refusal();
    QVERIFY(refusal.startsWith(l10n().storeBuildAccountRefusedApple()));
    QVERIFY(refusal.endsWith(QStringLiteral("\n\nDetails: Apple answered 401: the key was revoked or never existed.")));
    QCOMPARE(f.posts("/api/build/accounts/apple"), size_t(1));
    // The form stays filled and can be sent again.
    QVERIFY(f.form()->holdsKey());
    QTRY_VERIFY(f.item("connecter-apple")->isEnabled());
    // The issuer went trimmed.
    const fake::Request sent = f.svc.requestsTo("/api/build/accounts/apple").front();
    QVERIFY(sent.body.find("\r\n\r\n57246542-96fe-1a63-e053-0824d011072a\r\n") != std::string::npos);
  }

  void refusalTexts_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("tail");  // what follows the store's base text; "*" for the general text
    QTest::newRow("422, a field error, no detail") << 422 << R"({"errors":{"p8":["Revoked."]}})" << "\n\nDetails: Revoked.";
    QTest::newRow("detail wins") << 422 << R"({"detail":"Wrong issuer.","errors":{"p8":["Revoked."]}})"
                                 << "\n\nDetails: Wrong issuer.";
    QTest::newRow("a detail that is not text") << 422 << R"({"detail":{"apple":401}})" << "\n\nDetails: {\"apple\":401}";
    QTest::newRow("account_invalid at 400, nothing more") << 400 << R"({"code":"account_invalid"})" << "";
    QTest::newRow("a server error") << 500 << R"({"message":"boom"})" << "*";
  }
  void refusalTexts() {
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(QString, tail);
    const ApiException error = ApiException::fromResponse(status, Json::parse(body.toStdString()));
    const QString text = accountRefusalText(l10n(), error, StoreKind::apple);
    if (tail == QLatin1String("*")) QCOMPARE(text, buildApiErrorText(l10n(), error));
    else QCOMPARE(text, l10n().storeBuildAccountRefusedApple() + tail);
  }

  void googleKeyFile() {
    SasPicker picker;
    picker.files = {{QStringLiteral("user.json"), QByteArray(R"({"type":"authorized_user","client_email":"a@b","private_key":"k"})"), {}},
                    {QStringLiteral("key.json"), kGoogleKey, {}}};
    SasFixture f;
    QTRY_VERIFY(f.shown("ajouter-google"));
    QVERIFY(f.click("ajouter-google"));
    QTRY_VERIFY(f.shown("connecter-google"));
    QVERIFY(test::finish(f.form()->pickTask()).value);
    QCOMPARE(picker.kinds, QList<BuildFileKind>{BuildFileKind::serviceAccount});
    QCOMPARE(f.form()->fileError(), l10n().storeBuildGoogleJsonInvalid());
    QVERIFY(!f.shown("courriel-compte-service"));
    QVERIFY(f.click("connecter-google"));
    QTest::qWait(50);
    QCOMPARE(f.posts("/api/build/accounts/google"), size_t(0));
    QVERIFY(test::finish(f.form()->pickTask()).value);
    QTRY_VERIFY(f.shown("courriel-compte-service"));
    QCOMPARE(findItem(f.item("courriel-compte-service"), "valeur")->property("text").toString(),
             QStringLiteral("\u2066tavro-build@cafe.iam.gserviceaccount.com\u2069"));
    // Sent, taken: the form closes and the accounts screen shows the new row with a snack.
    QQuickItem* form = f.top();
    QVERIFY(f.click("connecter-google"));
    QTRY_VERIFY(f.top() != form);
    QCOMPARE(f.posts("/api/build/accounts/google"), size_t(1));
    QTRY_COMPARE(SnackHost::instance()->message(), l10n().storeBuildAccountAdded());
    QCOMPARE(f.controller->accountsOf(StoreKind::google).size(), 2);
  }

  void accountsScreen() {
    SasFixture f;
    QTRY_VERIFY(f.shown("section-google"));
    // No Apple account yet: the line and a filled add button; Google has its seeded one.
    QVERIFY(f.shown("aucun-compte-apple"));
    QCOMPARE(f.item("aucun-compte-apple")->property("text").toString(), QStringLiteral("No Apple account connected yet."));
    QCOMPARE(f.item("ajouter-apple")->property("filled").toBool(), true);
    QVERIFY(!f.shown("aucun-compte-google"));
    QCOMPARE(f.item("ajouter-google")->property("filled").toBool(), false);
    QVERIFY(f.shown("compte-1"));
    QCOMPARE(findItem(f.item("compte-1"), "etat-1")->property("text").toString(), QStringLiteral("Connected"));

    // Backing out of a form adds nothing and says nothing.
    SnackHost::instance()->hide();
    QQuickItem* accounts = f.top();
    QVERIFY(f.click("ajouter-apple"));
    QTRY_VERIFY(f.top() != accounts && f.top()->hasActiveFocus());
    QTest::keyClick(f.w->window.get(), Qt::Key_Escape);
    QTRY_COMPARE(f.top(), accounts);
    QTRY_VERIFY(accounts->hasActiveFocus());
    QCOMPARE(SnackHost::instance()->message(), QString());
    QVERIFY(f.shown("aucun-compte-apple"));

    // A cancelled removal sends nothing.
    QVERIFY(f.click("retirer-1"));
    QTRY_VERIFY(f.shown("annuler-retrait"));
    QVERIFY(f.click("annuler-retrait"));
    QTRY_VERIFY(!f.shown("annuler-retrait"));
    QTest::qWait(50);
    QCOMPARE(f.deletes("/api/build/accounts/1"), size_t(0));

    // A failed check leaves the row and says why, as a refusal of the service.
    f.svc.on("POST", "/api/build/accounts/1/check", fake::Response::error(500, "server_error", "boom"));
    tavro::test::NoticeSpy notices;
    QVERIFY(f.click("verifier-1"));
    QTRY_COMPARE(SnackHost::instance()->message(), l10n().errorServer());
    QCOMPARE(notices.failures.size(), 1);
    QCOMPARE(notices.failures.first().message(), l10n().errorServer());
    QVERIFY(f.shown("compte-1"));
    QTRY_VERIFY(f.shown("verifier-1"));

    // A confirmed removal: the row goes, the empty line and the filled button come back.
    QVERIFY(f.click("retirer-1"));
    QTRY_VERIFY(f.shown("confirmer-retrait"));
    QVERIFY(f.click("confirmer-retrait"));
    QTRY_VERIFY(!f.item("compte-1"));
    QCOMPARE(f.deletes("/api/build/accounts/1"), size_t(1));
    QTRY_COMPARE(SnackHost::instance()->message(), l10n().storeBuildAccountDeleted());
    QCOMPARE(notices.texts, (QStringList{l10n().errorServer(), l10n().storeBuildAccountDeleted()}));
    QTRY_VERIFY(f.shown("aucun-compte-google"));
    QCOMPARE(f.item("ajouter-google")->property("filled").toBool(), true);
  }

  void theUserMenuEntryLeadsToTheAccounts() {
    test::SessionFixture s;
    QVERIFY(s.run(s.session->login(QStringLiteral("demo@tavro.app"), QStringLiteral("demo-password"), {})));
    test::QmlWindow w(test::themedWindow(900, 700, R"(
        property SessionController session
        property bool left: false
        SidebarPages { anchors.fill: parent; key: "build"; session: window.session; onBack: window.left = true }
    )", "import Tavro.StoreBuilds\n"),
                      {{"session", QVariant::fromValue(s.session.get())}});
    QVERIFY2(w.exposed(), qPrintable(w.error));
    // The entry opens on the hub; its accounts button leads on.
    QTRY_VERIFY(w.item("hub-build") && w.item("hub-build")->property("gate").toString() == QLatin1String("open"));
    QTRY_VERIFY(w.item("ouvrir-comptes") && w.item("ouvrir-comptes")->isVisible());
    // A real click at the button: nothing of the body lies over it.
    QQuickItem* accounts = w.item("ouvrir-comptes");
    QTest::mouseClick(w.window.get(), Qt::LeftButton, {},
                      accounts->mapToScene(QPointF(accounts->width() / 2, accounts->height() / 2)).toPoint());
    QTRY_VERIFY(w.item("comptes-stores"));
    QTRY_VERIFY(w.item("compte-1") && w.item("compte-1")->isVisible());
    QCOMPARE(s.svc.requestsTo("/api/build").size(), size_t(1));
    QTRY_VERIFY(w.item("comptes-stores")->hasActiveFocus());
    const QPointer<StoreBuildController> controller =
        w.item("comptes-stores")->property("controller").value<StoreBuildController*>();
    QVERIFY(controller);
    // Escape goes back to the hub, then out of the entry.
    QTest::keyClick(w.window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!w.item("comptes-stores"));
    QTRY_VERIFY(w.item("hub-build")->hasActiveFocus());
    QVERIFY(!w.window->property("left").toBool());
    QTest::keyClick(w.window.get(), Qt::Key_Escape);
    QTRY_VERIFY(w.window->property("left").toBool());
    // The entry owns the controller: it goes with it, and not before.
    QVERIFY(controller && !controller->disposed());
    w.window.reset();
    test::settle();
    QVERIFY(!controller);
  }

  void screenshots() {
    const QString folder = qEnvironmentVariable("TAVRO_SCREENSHOT_DIR");
    if (folder.isEmpty()) QSKIP("TAVRO_SCREENSHOT_DIR not set");
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")})
      for (const QString& mode : {QStringLiteral("light"), QStringLiteral("dark")}) {
        app_->locale.select(language);
        ThemeController::instance()->setMode(mode);
        {
          SasFixture f(1000, 860, [](SasFixture& s) {
            s.svc.on("POST", "/api/build/accounts/1/check",
                     fake::Response::json({{"account", {{"id", 1}, {"kind", "google"}, {"label", "cafe-creme@cafe-creme.iam.gserviceaccount.com"},
                                                        {"status", "invalid"}, {"checked_at", "2026-12-14T10:00:00Z"},
                                                        {"last_error", "The Play Console has not invited this service account."}}}}));
          });
          QTRY_VERIFY(f.shown("compte-1"));
          QVERIFY(f.click("verifier-1"));
          QTRY_VERIFY(f.shown("erreur-compte-1"));
          QTest::qWait(300);
          f.w->window->grabWindow().save(test::screenshotPath(QStringLiteral("store-accounts"), mode, language));
        }
        {
          SasPicker picker;
          picker.files = {{QStringLiteral("AuthKey_ABC123DEF4.p8"), kAppleKey, {}}};
          SasFixture f(1100, 980, [](SasFixture& s) {
            std::lock_guard lock(s.svc.state().lock());
            s.svc.state().slot<fake::StoreBuildDemo>().revokedKeyIds.insert("ABC123DEF4");
          });
          f.pushForm("addAppleAccount");
          QVERIFY(test::finish(f.form()->pickTask()).value);
          f.type("champ-issuer-id", QStringLiteral("57246542-96fe-1a63-e053-0824d011072a"));
          QVERIFY(f.click("connecter-apple"));
          QTRY_VERIFY(f.shown("refus-compte"));
          QTest::qWait(300);
          f.w->window->grabWindow().save(test::screenshotPath(QStringLiteral("store-apple-form"), mode, language));
        }
      }
    app_->locale.select(QStringLiteral("en"));
    ThemeController::instance()->setMode(QStringLiteral("light"));
  }
};

TAVRO_APP_TEST_MAIN(TestStoreAccountScreens)
#include "tst_store_account_screens.moc"
