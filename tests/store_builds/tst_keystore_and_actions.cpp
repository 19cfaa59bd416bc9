// The upload key section and the checklist actions against the fake
// service: a created key shown behind its dialog with the section busy
// until it closes, the download through the browser, the import form (its
// file and password checks, a 422 for wrong passwords), which actions call
// the service, "check_account" only for the account keys, "edit_app" never
// checking again, linking an account, and the icon upload (cropped JPEG,
// too small).
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTest>

#include "support/api_test_support.h"
#include "demo/store_builds.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "store_builds/build_files.h"
#include "store_builds/checklist_actions.h"
#include "store_builds/keystore_import_controller.h"
#include "store_builds/keystore_section_controller.h"
#include "util/links.h"

using namespace tavro;
using namespace tavro::storebuild;

namespace {

QByteArray kaPicture(int width, int height, const char* format) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.write(image);
  return bytes;
}

struct KeyFixture {
  L10n scope{QStringLiteral("en")};
  fake::FakeService svc;
  std::unique_ptr<test::TestClient> client;
  std::unique_ptr<StoreBuildController> controller;
  QObject owner;
  QSignalSpy notices{NoticeController::instance(), &NoticeController::informed};
  QList<QUrl> opened;
  std::optional<BuildPickedFile> nextPick;
  BuildFilePicker savedPicker = buildFilePicker;
  UrlOpener savedOpener = urlOpener;

  KeyFixture() {
    (void)svc.start();
    svc.installService();
    client = test::clientFor(test::baseOf(svc));
    client->setToken(QStringLiteral("demo-token"));
    controller = std::make_unique<StoreBuildController>(*client, false);
    buildFilePicker = [this](BuildFileKind) -> QCoro::Task<std::optional<BuildPickedFile>> { co_return nextPick; };
    urlOpener = [this](QUrl address) -> QCoro::Task<bool> {
      opened.append(address);
      co_return true;
    };
  }
  ~KeyFixture() {
    buildFilePicker = savedPicker;
    urlOpener = savedOpener;
    controller.reset();
    test::settle();
  }
  bool load() { return test::finish(controller->load()).value.has_value(); }
  QString newApp(bool ios = false) {
    BuildAppDraft draft;
    draft.name = QStringLiteral("Maze");
    draft.buildAndroid = true;
    draft.androidPackage = QStringLiteral("com.zoe.maze");
    draft.buildIos = ios;
    draft.iosBundleId = QStringLiteral("com.zoe.maze");
    auto saved = test::finish(controller->saveApp(draft, std::nullopt));
    return saved.value ? saved.value->id() : QString();
  }
  ChecklistContext context() {
    ChecklistContext c;
    c.controller = controller.get();
    c.owner = &owner;
    return c;
  }
  size_t count(const char* method, const std::string& path) const {
    size_t n = 0;
    for (const auto& r : svc.requestsTo(path)) n += r.method == method;
    return n;
  }
  QString lastNotice() const { return notices.isEmpty() ? QString() : notices.last().at(0).toString(); }
};

}  // namespace

class TestKeystoreAndActions : public QObject {
  Q_OBJECT

 private slots:
  void aCreatedKeyStandsBehindItsDialog() {
    KeyFixture f;
    QVERIFY(f.load());
    const QString id = f.newApp();
    KeystoreSectionController section;
    section.setController(f.controller.get());
    section.setAppId(id);
    QVERIFY(!section.hasKey());
    QSignalSpy dialog(&section, &KeystoreSectionController::createdDialogRequested);
    auto running = test::start(section.generate(false));
    QVERIFY(test::runUntil([&] { return dialog.size() == 1; }));
    QVERIFY(section.hasKey());  // already behind the dialog
    QCOMPARE(section.originText().left(16), QStringLiteral("Created by Tavro"));
    QCOMPARE(section.alias(), QStringLiteral("upload"));
    QVERIFY(section.busy());  // "Replace the key" stays off
    QVERIFY(!running->done);
    section.createdDialogClosed(false);  // "Later"
    QVERIFY(test::runUntil([&] { return running->done; }));
    QVERIFY(!section.busy());
    QVERIFY(f.opened.isEmpty());
  }

  void theDownloadOpensInTheBrowser() {
    KeyFixture f;
    QVERIFY(f.load());
    KeystoreSectionController section;
    section.setController(f.controller.get());
    section.setAppId(QStringLiteral("7"));
    QVERIFY(section.hasKey());
    QVERIFY(test::finish(downloadKeystore(f.controller.get(), QStringLiteral("7"), &f.owner)).value);
    QCOMPARE(f.opened.size(), 1);
    QCOMPARE(f.opened.first().host(), QStringLiteral("build-files.tavro.app"));
    QCOMPARE(f.lastNotice(), QStringLiteral("The download opens in your browser."));
    const QString keyless = f.newApp();
    QVERIFY(test::finish(downloadKeystore(f.controller.get(), keyless, &f.owner)).value);
    QCOMPARE(f.opened.size(), 1);
    QVERIFY(f.lastNotice().startsWith(QStringLiteral("The download failed.")));
  }

  void theImportFormChecksBeforeSending() {
    KeyFixture f;
    QVERIFY(f.load());
    const QString id = f.newApp();
    KeystoreImportController sheet;
    sheet.setController(f.controller.get());
    sheet.setTarget(id, false);
    QVERIFY(test::finish(sheet.submit(QString(), QString(), QString())).value);
    QCOMPARE(sheet.passwordError(), QStringLiteral("Enter the password."));
    QCOMPARE(sheet.fileError(), QStringLiteral("Choose the file."));
    f.nextPick = BuildPickedFile{QStringLiteral("upload.jks"), QByteArray("jks"), std::nullopt};
    QVERIFY(test::finish(sheet.pick()).value);
    QCOMPARE(sheet.fileName(), QStringLiteral("upload.jks"));
    QCOMPARE(sheet.fileError(), QStringLiteral("Choose a .p12 or .pfx file."));
    QVERIFY(test::finish(sheet.submit(QStringLiteral("pw"), QString(), QString())).value);
    QCOMPARE(sheet.fileError(), QStringLiteral("Choose a .p12 or .pfx file."));
    QCOMPARE(f.count("POST", "/api/build/apps/" + id.toStdString() + "/keystore"), size_t(0));
  }

  void wrongPasswordsAreExplainedAndRightOnesImport() {
    KeyFixture f;
    {
      std::lock_guard lock(f.svc.state().lock());
      f.svc.state().slot<fake::StoreBuildDemo>().keyStorePassword = "  ";
    }
    QVERIFY(f.load());
    const QString id = f.newApp();
    KeystoreImportController sheet;
    sheet.setController(f.controller.get());
    sheet.setTarget(id, false);
    QSignalSpy imported(&sheet, &KeystoreImportController::imported);
    f.nextPick = BuildPickedFile{QStringLiteral("upload.P12"), QByteArray("p12 bytes"), std::nullopt};
    QVERIFY(test::finish(sheet.pick()).value);
    QCOMPARE(sheet.fileError(), QString());
    QVERIFY(test::finish(sheet.submit(QStringLiteral("wrong"), QString(), QString())).value);
    QCOMPARE(sheet.submitError(), QStringLiteral("This key couldn't be opened. Check the file and the passwords."));
    QCOMPARE(imported.size(), 0);
    QVERIFY(!sheet.busy());
    // Blanks are a password, sent as typed.
    QVERIFY(test::finish(sheet.submit(QStringLiteral("  "), QString(), QStringLiteral("mine"))).value);
    QCOMPARE(imported.size(), 1);
    QCOMPARE(f.controller->app(id)->keystore()->alias(), QStringLiteral("mine"));
    QVERIFY(f.controller->app(id)->keystore()->imported());
  }

  void whichActionsCallTheService_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("calls");
    for (const char* a : {"register_bundle_id", "create_keystore", "check_account"}) QTest::newRow(a) << a << true;
    for (const char* a : {"add_google_account", "add_apple_account", "upload_icon", "edit_app", "create_google_app",
                          "create_apple_app", "something_new"})
      QTest::newRow(a) << a << false;
  }
  void whichActionsCallTheService() {
    QFETCH(QString, action);
    QFETCH(bool, calls);
    QCOMPARE(checklistActionCallsServer(action), calls);
  }

  void theStoreAppGuidesLanguage_data() {
    QTest::addColumn<QString>("locale");  // "-": none
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("shown");
    QTest::newRow("listed") << "ar" << "de" << "العربية";
    QTest::newRow("not listed") << "it" << "de" << "Deutsch";
    QTest::newRow("none") << "-" << "fr" << "Français";
    QTest::newRow("neither") << "it" << "ja" << "ja";
  }
  void theStoreAppGuidesLanguage() {
    QFETCH(QString, locale);
    QFETCH(QString, interface);
    QFETCH(QString, shown);
    const BuildApp app({.name = QStringLiteral("Maze"),
                        .iosBundleId = QStringLiteral("com.zoe.maze"),
                        .locale = locale != QLatin1String("-") ? std::optional<QString>(locale) : std::nullopt});
    const StoreAppGuideValues google = storeAppGuideValues(app, StoreKind::google, interface);
    QCOMPARE(google.language, shown);
    QCOMPARE(google.identifier, QString());  // no package: an empty row
    QCOMPARE(storeAppGuideValues(app, StoreKind::apple, interface).identifier, QStringLiteral("com.zoe.maze"));
  }

  void actionsCheckAgainOnlyWhenTheyMayHaveChangedTheApp() {
    KeyFixture f;
    QVERIFY(f.load());
    const std::string check = "/api/build/apps/7/check";
    bool edited = false;
    auto onEdit = [&]() -> QCoro::Task<> {
      edited = true;
      co_return;
    };
    QVERIFY(*test::finish(runChecklistAction(f.context(), QStringLiteral("7"), QStringLiteral("edit_app"),
                                             std::nullopt, onEdit)).value);
    QVERIFY(edited);
    QCOMPARE(f.count("POST", check), size_t(0));
    // "stack" concerns no account: nothing at all.
    QVERIFY(*test::finish(runChecklistAction(f.context(), QStringLiteral("7"), QStringLiteral("check_account"),
                                             QStringLiteral("stack"))).value);
    QCOMPARE(f.svc.requestsTo("/api/build/accounts/1/check").size(), size_t(0));
    QCOMPARE(f.count("POST", check), size_t(0));
    QVERIFY(*test::finish(runChecklistAction(f.context(), QStringLiteral("7"), QStringLiteral("check_account"),
                                             QStringLiteral("google_account"))).value);
    QCOMPARE(f.count("POST", check), size_t(1));
    // An unknown app: nothing.
    QVERIFY(*test::finish(runChecklistAction(f.context(), QStringLiteral("404"), QStringLiteral("create_keystore"))).value);
    QCOMPARE(f.svc.requestsTo("/api/build/apps/404/keystore").size(), size_t(0));
  }

  void aRefusalIsToldAndEndsTheAction() {
    KeyFixture f;
    QVERIFY(f.load());
    // App 7 already has a key: the service refuses a second one.
    const auto refused = test::finish(
        runChecklistAction(f.context(), QStringLiteral("7"), QStringLiteral("create_keystore")));
    QVERIFY(refused.value);
    QVERIFY(!*refused.value);
    QVERIFY(!f.lastNotice().isEmpty());
    QCOMPARE(f.count("POST", "/api/build/apps/7/check"), size_t(0));
  }

  void linkingAnAccountKeepsTheAppsOwn() {
    KeyFixture f;
    QVERIFY(f.load());
    ChecklistContext context = f.context();
    context.addAccount = [](StoreKind kind) -> QCoro::Task<std::optional<StoreAccount>> {
      co_return StoreAccount({.id = QStringLiteral("99"), .kind = kind});
    };
    QVERIFY(*test::finish(runChecklistAction(context, QStringLiteral("7"), QStringLiteral("add_google_account"))).value);
    QCOMPARE(f.controller->app(QStringLiteral("7"))->googleAccountId(), std::optional<QString>(QStringLiteral("1")));
    QCOMPARE(f.count("PATCH", "/api/build/apps/7"), size_t(1));  // saved all the same
    QCOMPARE(f.count("POST", "/api/build/apps/7/check"), size_t(1));
    const QString ios = f.newApp(true);
    QVERIFY(*test::finish(runChecklistAction(context, ios, QStringLiteral("add_apple_account"))).value);
    QCOMPARE(f.controller->app(ios)->appleAccountId(), std::optional<QString>(QStringLiteral("99")));
    // Closed without an account: nothing saved, no check.
    context.addAccount = [](StoreKind) -> QCoro::Task<std::optional<StoreAccount>> { co_return std::nullopt; };
    QVERIFY(*test::finish(runChecklistAction(context, QStringLiteral("7"), QStringLiteral("add_google_account"))).value);
    QCOMPARE(f.count("PATCH", "/api/build/apps/7"), size_t(1));
    QCOMPARE(f.count("POST", "/api/build/apps/7/check"), size_t(1));
  }

  // A picked file that is no usable picture: one named as a PNG or a JPEG
  // whose bytes are neither can't be read; a file of another kind is told
  // which kinds are taken. Nothing is sent.
  void aPickedFileThatIsNoPicture_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("notice");
    const QByteArray text("Just some notes, not a picture at all.\n");
    const QString unreadable = QStringLiteral("This image can't be read. Try another one.");
    QTest::newRow("text named .png") << "notes.png" << text << unreadable;
    QTest::newRow("text named .JPEG") << "notes.JPEG" << text << unreadable;
    QTest::newRow("a GIF") << "anim.gif" << QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14)
                           << QStringLiteral("Choose a PNG or JPEG image.");
    QTest::newRow("text without a picture's name") << "notes.txt" << text << QStringLiteral("Choose a PNG or JPEG image.");
  }
  void aPickedFileThatIsNoPicture() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, notice);
    KeyFixture f;
    QVERIFY(f.load());
    f.nextPick = BuildPickedFile{name, bytes, std::nullopt};
    auto picked = test::finish(pickAndUploadIcon(f.context(), QStringLiteral("7")));
    QVERIFY(picked.value && !picked.value->has_value());
    QCOMPARE(f.lastNotice(), notice);
    QCOMPARE(f.svc.requestsTo("/api/build/apps/7/icon").size(), size_t(0));
  }

  void iconsArePreparedBeforeTheyGo() {
    KeyFixture f;
    QVERIFY(f.load());
    const std::string icon = "/api/build/apps/7/icon";
    f.nextPick = BuildPickedFile{QStringLiteral("small.png"), kaPicture(400, 400, "PNG"), std::nullopt};
    auto small = test::finish(pickAndUploadIcon(f.context(), QStringLiteral("7")));
    QVERIFY(small.value && !small.value->has_value());
    QCOMPARE(f.lastNotice(), QStringLiteral("This image is too small: choose one of at least 1024 × 1024 pixels."));
    QCOMPARE(f.svc.requestsTo(icon).size(), size_t(0));

    f.nextPick = BuildPickedFile{QStringLiteral("wide.jpg"), kaPicture(800, 600, "JPEG"), std::nullopt};
    auto wide = test::finish(pickAndUploadIcon(f.context(), QStringLiteral("7")));
    QVERIFY(wide.value && wide.value->has_value());
    QCOMPARE(QImage::fromData(**wide.value, "PNG").size(), QSize(1024, 1024));
    QCOMPARE(f.lastNotice(), QStringLiteral("Your image was cropped to a square and resized to 1024 × 1024 px."));
    const auto sent = f.svc.requestsTo(icon);
    QCOMPARE(sent.size(), size_t(1));
    QVERIFY(sent.front().body.find("filename=\"icon.png\"") != std::string::npos);
    QVERIFY(sent.front().body.find("image/png") != std::string::npos);

    f.nextPick = BuildPickedFile{QStringLiteral("square.jpg"), kaPicture(1024, 1024, "JPEG"), std::nullopt};
    auto square = test::finish(pickAndUploadIcon(f.context(), QStringLiteral("7")));
    QVERIFY(square.value && square.value->has_value());
    QCOMPARE(f.lastNotice(), QStringLiteral("Icon saved."));
    QVERIFY(f.svc.requestsTo(icon).back().body.find("filename=\"icon.jpg\"") != std::string::npos);
  }
};

QTEST_MAIN(TestKeystoreAndActions)
#include "tst_keystore_and_actions.moc"
