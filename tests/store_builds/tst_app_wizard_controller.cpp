// The app wizard against the fake service: its steps with and without
// Android, Next refused by the step's rules (nothing sent), the first save
// creating the record and later ones updating it, the service's field
// errors under their fields (identity errors bring the person back), the
// rail, the identifier following the name, and an app id the hub does not
// know, which must never create a second app.
#include <QSignalSpy>
#include <QTest>

#include "support/api_test_support.h"
#include "demo/store_builds.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "store_builds/build_app_wizard_controller.h"

using namespace tavro;
using namespace tavro::storebuild;
using Step = tavro::BuildAppWizardController::WizardStep;

namespace {

// Walks the app wizard through its steps against a fake service, then looks at both sides: the
// wizard's step and errors, and the requests that the service received. The fixture wires the
// service to a client, the client to the hub's controller, and hands that controller to the wizard
// when it is opened. Tests load the hub first, open the wizard with its inputs, then press Next,
// which checks the step and may save. Notices come from a shared instance and are caught by a spy.
// The helpers wait for each asynchronous call, so a test reads as a plain sequence.
struct WizardFixture {
  L10n scope{QStringLiteral("en")};
  fake::FakeService svc;
  std::unique_ptr<test::TestClient> client;
  std::unique_ptr<StoreBuildController> controller;
  std::unique_ptr<BuildAppWizardController> wizard = std::make_unique<BuildAppWizardController>();
  QSignalSpy notices{NoticeController::instance(), &NoticeController::informed};

  WizardFixture() {
    (void)svc.start();
    svc.installService();
    // Made after the service has started, since the client needs the address on which it runs.
    client = test::clientFor(test::baseOf(svc));
    client->setToken(QStringLiteral("demo-token"));
    controller = std::make_unique<StoreBuildController>(*client, false);
  }
  ~WizardFixture() {
    // The wizard was handed a raw pointer to the controller, so it goes first. Both are gone
    // before settle() runs, while the client and the service still exist.
    wizard.reset();
    controller.reset();
    test::settle();
  }
  // True means that the operation completed with a value; what it loaded has to be checked
  // separately.
  bool load() { return test::finish(controller->load()).value.has_value(); }
  bool open(WizardInputs inputs) {
    ChecklistContext context;
    context.controller = controller.get();
    context.owner = wizard.get();
    return test::finish(wizard->start(context, std::move(inputs))).value.has_value();
  }
  // True also when the step's rules refuse to move on, so tests must look at step() to learn
  // whether Next went anywhere.
  bool next() { return test::finish(wizard->next()).value.has_value(); }
  size_t posts() const { return count("POST", "/api/build/apps"); }
  size_t count(const char* method, const std::string& path) const {
    size_t n = 0;
    // Counted by method, because reads, creations and updates can share a path.
    for (const auto& r : svc.requestsTo(path)) n += r.method == method;
    return n;
  }
  void refuseNextSave(fake::Json errors) {
    // The service's state is changed under its own lock, as requests may be using it. The refusal
    // applies to one save, and the one after it goes through.
    std::lock_guard lock(svc.state().lock());
    svc.state().slot<fake::StoreBuildDemo>().refuseSaveWith = std::move(errors);
  }
  // Empty when no notice was given, so a comparison fails cleanly instead of reading from an empty
  // list.
  QString lastNotice() const { return notices.isEmpty() ? QString() : notices.last().at(0).toString(); }
};

WizardInputs newApp(const char* name = "Maze") {
  WizardInputs inputs;
  inputs.initialName = QString::fromUtf8(name);
  // The accented name matters: it becomes the "zoe" in the suggested identifiers.
  inputs.userName = QStringLiteral("Zoé");
  return inputs;
}

}  // namespace

class TestAppWizardController : public QObject {
  Q_OBJECT

 private slots:
  void theKeyStepFollowsAndroid() {
    WizardFixture f;
    QVERIFY(f.load());
    QVERIFY(f.open(newApp()));
    QCOMPARE(f.wizard->steps().size(), 6);
    QCOMPARE(f.wizard->stepText(), QStringLiteral("Step 1 of 6"));
    // Without Android there is no key step, so the count falls from 6 to 5 and check moves up from
    // sixth to fifth place.
    f.wizard->setBuildAndroid(false);
    QCOMPARE(f.wizard->steps(), (QList<Step>{Step::identity, Step::look, Step::stores, Step::listing, Step::check}));
    f.wizard->go(Step::check);
    QCOMPARE(f.wizard->stepText(), QStringLiteral("Step 5 of 5"));
    f.wizard->setBuildAndroid(true);
    QCOMPARE(f.wizard->steps().indexOf(Step::key), 4);
    QCOMPARE(f.wizard->stepText(), QStringLiteral("Step 6 of 6"));
    // Switched off while on the key step: the last step takes its place.
    f.wizard->go(Step::key);
    f.wizard->setBuildAndroid(false);
    QCOMPARE(f.wizard->step(), Step::check);
  }

  void anEmptyNameSendsNothing() {
    WizardFixture f;
    QVERIFY(f.load());
    QVERIFY(f.open(newApp("")));
    QCOMPARE(f.wizard->nameError(), QString());  // hidden until Next
    // Next completes without an error of its own; the refusal shows in the unchanged step and the
    // message.
    QVERIFY(f.next());
    QCOMPARE(f.wizard->step(), Step::identity);
    QCOMPARE(f.wizard->nameError(), QStringLiteral("Give your app a name."));
    QCOMPARE(f.posts(), size_t(0));
    f.wizard->setName(QStringLiteral("Maze"));
    // Once the error has been shown, it follows the input and goes away as soon as a name is
    // typed.
    QCOMPARE(f.wizard->nameError(), QString());
  }

  void theFirstSaveCreatesAndLaterOnesUpdate() {
    WizardFixture f;
    QVERIFY(f.load());
    QVERIFY(f.open(newApp()));
    // Even the first step cannot be jumped to until a save has created the record.
    QVERIFY(!f.wizard->canGoTo(Step::identity));  // no record yet
    QVERIFY(f.next());
    QCOMPARE(f.posts(), size_t(1));
    QCOMPARE(f.wizard->step(), Step::look);
    const QString id = f.wizard->savedIdText();
    QVERIFY(!id.isEmpty());
    QVERIFY(f.controller->app(id).has_value());
    // The name "Maze" and the user "Zoé" give com.zoe.maze, without accent and in lower case, for
    // both platforms.
    const auto sent = f.svc.requestsTo("/api/build/apps").front().json();
    QCOMPARE(QString::fromStdString(sent.value("android_package", "")), QStringLiteral("com.zoe.maze"));
    QCOMPARE(QString::fromStdString(sent.value("ios_bundle_id", "")), QStringLiteral("com.zoe.maze"));

    QVERIFY(f.wizard->canGoTo(Step::identity));
    QVERIFY(!f.wizard->canGoTo(Step::listing));  // not reached yet
    f.wizard->setThemeColor(QStringLiteral("#16865a"));
    // Saves the look step; the next call saves the stores step. Those are the two updates counted
    // below, and the single creation stays single.
    QVERIFY(f.next());
    QVERIFY(f.next());
    QCOMPARE(f.wizard->step(), Step::listing);
    const std::string path = "/api/build/apps/" + id.toStdString();
    QCOMPARE(f.count("PATCH", path), size_t(2));
    QCOMPARE(f.posts(), size_t(1));
    // The first update carries the colour typed above, with its letters turned to capitals.
    QCOMPARE(QString::fromStdString(f.svc.requestsTo(path).front().json().value("theme_color", "")),
             QStringLiteral("#16865A"));
    // The key and check steps never save; Next on the last one finishes.
    QVERIFY(f.next());
    QCOMPARE(f.wizard->step(), Step::key);
    QVERIFY(f.next());
    QCOMPARE(f.wizard->step(), Step::check);
    // Attached just before the last Next, so it records the signal from that call.
    QSignalSpy finished(f.wizard.get(), &BuildAppWizardController::finished);
    QVERIFY(f.next());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toString(), id);
    QVERIFY(finished.at(0).at(1).toBool());
    // The third update came from the listing step. The key step, the check step and the finish
    // added none.
    QCOMPARE(f.count("PATCH", path), size_t(3));
  }

  void identityErrorsOfTheServiceBringThePersonBack() {
    WizardFixture f;
    QVERIFY(f.load());
    QVERIFY(f.open(newApp()));
    QVERIFY(f.next());
    QVERIFY(f.next());
    QVERIFY(f.next());
    QCOMPARE(f.wizard->step(), Step::listing);
    f.wizard->setListingTitle(QStringLiteral("Maze"));
    // The version belongs to the identity step, so an error on it raised while saving the listing
    // must lead back there, past the steps between.
    f.refuseNextSave({{"version_name", {"This version was already sent."}}});
    QVERIFY(f.next());
    QCOMPARE(f.wizard->step(), Step::identity);
    QCOMPARE(f.wizard->versionError(), QStringLiteral("This version was already sent."));
    // The same message is also given as a notice, because the person is being moved away from the
    // step they were on.
    QCOMPARE(f.lastNotice(), QStringLiteral("This version was already sent."));
    QCOMPARE(f.wizard->listingTitle(), QStringLiteral("Maze"));  // input kept
    // The next save starts clean and goes on.
    QVERIFY(f.next());
    QCOMPARE(f.wizard->versionError(), QString());
    // Going on from identity leads to the next step in order, not straight back to the listing.
    QCOMPARE(f.wizard->step(), Step::look);
  }

  void otherRefusalsStayOnTheStep() {
    WizardFixture f;
    QVERIFY(f.load());
    QVERIFY(f.open(newApp()));
    QVERIFY(f.next());
    f.refuseNextSave({{"theme_color", {"Not a colour we take."}}});
    QVERIFY(f.next());
    // The colour is on the current step, so there is nowhere to go back to; the message appears as
    // a notice.
    QCOMPARE(f.wizard->step(), Step::look);
    QCOMPARE(f.lastNotice(), QStringLiteral("Not a colour we take."));
    // A refusal that names no field must still be reported: exactly one notice with some text, and
    // no move.
    f.refuseNextSave(fake::Json::object());
    const qsizetype before = f.notices.size();
    QVERIFY(f.next());
    QCOMPARE(f.wizard->step(), Step::look);
    QCOMPARE(f.notices.size(), before + 1);
    QVERIFY(!f.lastNotice().isEmpty());
  }

  void stepRulesKeepNextOnTheStep_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<bool>("errorAtOnce");
    // 31 characters is one over the limit and is reported while typing; the 30 of the next row are
    // just allowed.
    QTest::newRow("title 31") << "title" << QString(31, u'a') << false << true;
    QTest::newRow("title 30") << "title" << QString(30, u'a') << true << false;
    // An unfinished address is no error while it is being typed, so this one shows up after Next.
    QTest::newRow("localhost") << "support" << "http://localhost" << false << false;
    // The addresses are optional, so an empty one lets the step pass.
    QTest::newRow("empty address") << "privacy" << "" << true << false;
    QTest::newRow("https address") << "privacy" << "https://maze.example/privacy" << true << false;
  }
  void stepRulesKeepNextOnTheStep() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, passes);
    QFETCH(bool, errorAtOnce);
    WizardFixture f;
    QVERIFY(f.load());
    QVERIFY(f.open(newApp()));
    QVERIFY(f.next());
    QVERIFY(f.next());
    QVERIFY(f.next());
    QCOMPARE(f.wizard->step(), Step::listing);
    // Reads the error that belongs to the field under test, so the checks below are the same for
    // all rows.
    auto error = [&] {
      return field == QLatin1String("title")     ? f.wizard->listingTitleError()
             : field == QLatin1String("support") ? f.wizard->supportUrlError()
                                                 : f.wizard->privacyUrlError();
    };
    if (field == QLatin1String("title")) f.wizard->setListingTitle(text);
    else if (field == QLatin1String("support")) f.wizard->setSupportUrl(text);
    else f.wizard->setPrivacyUrl(text);
    // Checked before Next, to separate errors shown while typing from those that wait for it.
    QCOMPARE(!error().isEmpty(), errorAtOnce);
    QVERIFY(f.next());
    QCOMPARE(f.wizard->step() == Step::listing, !passes);
    if (!passes) QVERIFY(!error().isEmpty());
    if (field == QLatin1String("title") && !passes) QCOMPARE(error(), QStringLiteral("30 characters max."));
  }

  void theNameWritesTheIdentifierUntilTypedOrSaved() {
    WizardFixture f;
    QVERIFY(f.load());
    QVERIFY(f.open(newApp()));
    f.wizard->setName(QStringLiteral("Café Crème!"));
    // Accents are removed, capitals lowered, and the space and the exclamation mark dropped.
    QCOMPARE(f.wizard->androidPackage(), QStringLiteral("com.zoe.cafecreme"));
    QCOMPARE(f.wizard->iosBundleId(), QStringLiteral("com.zoe.cafecreme"));
    f.wizard->setAndroidPackage(QStringLiteral("com.maison. cafe"));
    QCOMPARE(f.wizard->androidPackage(), QStringLiteral("com.maison.cafe"));  // blanks filtered
    f.wizard->setName(QStringLiteral("Other"));
    // An identifier typed by hand is no longer overwritten when the name changes.
    QCOMPARE(f.wizard->androidPackage(), QStringLiteral("com.maison.cafe"));
    // Asking for a suggestion replaces the typed identifier with one made from the current name.
    f.wizard->suggest();
    QCOMPARE(f.wizard->androidPackage(), QStringLiteral("com.zoe.other"));
  }

  void aSharedIdentifierTakesApplesRule() {
    WizardFixture f;
    QVERIFY(f.load());
    QVERIFY(f.open(newApp()));
    // Both platforms share one identifier at first, so it has to satisfy the stricter rule: the
    // underscore is fine for Android but not for Apple.
    f.wizard->setAndroidPackage(QStringLiteral("com.my_shop.app"));
    QVERIFY(f.next());
    QCOMPARE(f.wizard->step(), Step::identity);
    QCOMPARE(f.wizard->androidIdError(),
             QStringLiteral("Apple doesn't allow “_” in the iOS identifier: use only letters, digits and dots."));
    f.wizard->setSameIdentifier(false);
    f.wizard->setIosBundleId(QStringLiteral("com.myshop.app"));
    // The Android identifier itself has not changed; its error goes away because it no longer has
    // to serve iOS as well.
    QCOMPARE(f.wizard->androidIdError(), QString());
    QVERIFY(f.next());
    QCOMPARE(f.wizard->step(), Step::look);
    const auto sent = f.svc.requestsTo("/api/build/apps").front().json();
    QCOMPARE(QString::fromStdString(sent.value("android_package", "")), QStringLiteral("com.my_shop.app"));
    QCOMPARE(QString::fromStdString(sent.value("ios_bundle_id", "")), QStringLiteral("com.myshop.app"));
  }

  void anEditedAppIsOnlyUpdated() {
    WizardFixture f;  // the hub has not loaded: the wizard reads the apps again
    WizardInputs inputs;
    inputs.appId = QStringLiteral("7");
    QVERIFY(f.open(inputs));
    QVERIFY(f.wizard->ready());
    QCOMPARE(f.wizard->name(), QStringLiteral("Café Crème"));
    QCOMPARE(f.wizard->themeColor(), QStringLiteral("#6B3E26"));
    // The record already exists, so the last step is open at once, without passing through the
    // earlier ones.
    QVERIFY(f.wizard->canGoTo(Step::check));
    QVERIFY(f.next());
    // The first Next updates app 7 where a new app would have been created.
    QCOMPARE(f.count("PATCH", "/api/build/apps/7"), size_t(1));
    QCOMPARE(f.posts(), size_t(0));
  }

  void anUnknownAppNeverStartsADraft() {
    WizardFixture f;
    QVERIFY(f.load());
    // Taken after the first load, so that the one extra read made by the wizard can be counted.
    const size_t loadsBefore = f.count("GET", "/api/build");
    QSignalSpy closing(f.wizard.get(), &BuildAppWizardController::closeRequested);
    WizardInputs inputs;
    inputs.appId = QStringLiteral("999");
    QVERIFY(f.open(inputs));
    // The wizard reads the list once more before giving up, in case the hub's copy is out of date.
    QCOMPARE(f.count("GET", "/api/build"), loadsBefore + 1);
    QCOMPARE(closing.size(), 1);
    QCOMPARE(f.lastNotice(), QStringLiteral("This app no longer exists."));
    QVERIFY(!f.wizard->ready());
    QVERIFY(f.next());  // nothing happens
    // Next after the failed opening must not fall back to creating an app from the empty inputs.
    QCOMPARE(f.posts(), size_t(0));
  }
};

QTEST_GUILESS_MAIN(TestAppWizardController)
#include "tst_app_wizard_controller.moc"
