// The shared store-build views: colours read from hex texts, the icon
// tile's letter and its colour, the sheet-or-dialog width, opening a link
// (https with a host only; a failure names the host, never the address),
// the status chip, and offscreen: the icon tile's picture (bytes, an
// address it refuses), the checklist, the guide's connecting lines and the
// copy row. With TAVRO_SCREENSHOT_DIR set (under Xvfb), a gallery of chips,
// icon tiles and a checklist, light and dark, English and Arabic.
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QTest>

#include "l10n/app_localizations.h"
#include "services/locale_controller.h"
#include "store_builds/build_views.h"
#include "store_builds/checklist_list_model.h"
#include "support/api_test_support.h"
#include "support/copied_texts.h"
#include "support/notice_spy.h"
#include "support/qml_window.h"
#include "support/screen_test.h"
#include "theme/theme_controller.h"
#include "util/links.h"
#include "util/snack_host.h"

using namespace tavro;
using namespace tavro::storebuild;
using tavro::test::findItem;

namespace {

// Replaces urlOpener while it lives and records what reached it.
class BvOpener {
 public:
  explicit BvOpener(bool opens) : saved_(urlOpener) {
    urlOpener = [this, opens](QUrl address) -> QCoro::Task<bool> {
      opened.append(address);
      co_return opens;
    };
  }
  ~BvOpener() { urlOpener = saved_; }
  QList<QUrl> opened;

 private:
  UrlOpener saved_;
};

const char* const kGallery = R"(
    property ChecklistListModel checks
    property var iconBytes
    property string running
    Column {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 14
        Flow {
            width: parent.width
            spacing: 8
            BuildStatusChip { status: "queued" }
            BuildStatusChip { status: "running" }
            BuildStatusChip { status: "succeeded" }
            BuildStatusChip { status: "failed"; partial: true }
            BuildStatusChip { objectName: "echec"; status: "failed" }
            BuildStatusChip { status: "cancelled" }
            StackBadge { stack: "react"; label: BuildViews.stackName("react") }
        }
        Row {
            spacing: 14
            AppIconView { objectName: "tuile-lettre"; name: "  élan"; size: 56 }
            AppIconView { name: "Café"; themeColor: "#FFFFFF"; backgroundColor: "#0B0D1A"; size: 56; shape: "ios" }
            AppIconView { name: "🇫🇷 Paris"; themeColor: " #16865a "; size: 56; shape: "android" }
            AppIconView { objectName: "tuile-image"; name: "Photo"; bytes: window.iconBytes; size: 56 }
            AppIconView { objectName: "tuile-refusee"; name: "Zed"; address: "http://icons.example/zed.png"; size: 56 }
        }
        IconPreviewPair { width: 420; name: "Café Crème"; themeColor: "#6B3E26"; backgroundColor: "#FFF8F0" }
        BuildErrorCard { width: 520; code: "google_app_missing"; acting: true }
        BuildCard {
            width: 520
            title: "Checklist"
            ChecklistView { objectName: "liste"; model: window.checks; runningAction: window.running }
        }
        BuildCard {
            width: 520
            ChecklistView { objectName: "liste-vide" }
        }
    }
)";

const char* const kGuide = R"(
    Column {
        objectName: "guide"
        width: 480
        GuideStep { number: 1; title: "One"; body: "Open it." ; linkLabel: "Open"; linkAddress: "https://console.example/keys" }
        GuideStep {
            number: 2; title: "Two"; body: "Click."
            illustration: ConsoleMock { trail: ["Users", "Keys"]; actionLabel: "+ Key"; lines: 2; selection: "Admin" }
        }
        GuideStep { number: 3; title: "Three"; body: "Done."; last: true }
        CopyValueRow { objectName: "copie-mono"; label: "Package"; value: "com.cafe.app"; monospace: true }
        CopyValueRow { objectName: "copie-vide"; label: "Empty"; value: "" }
    }
)";

QList<ChecklistItem> bvChecklist() {
  QList<ChecklistItem> items;
  for (const Json& item : {Json{{"key", "icon"}, {"status", "missing"}},
                           Json{{"key", "google_account"}, {"status", "error"}, {"detail", "Refused"},
                                {"help_url", "https://support.example/a"}},
                           Json{{"key", "creation"}, {"status", "ok"}}, Json{{"key", "apple_account"}, {"status", "skipped"}}})
    items.append(ChecklistItem::fromJson(item));
  return items;
}

QByteArray bvPng() {
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(QColor("#E0A030"));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

}  // namespace

class TestBuildViews : public tavro::test::ScreenTest {
  Q_OBJECT

 public:
  TestBuildViews() : ScreenTest(QStringLiteral("en"), Motion::Still) {}

 private slots:
  void hexColors_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("color");  // "" for none
    QTest::newRow("lower case with blanks") << " #3d4bff " << "#3D4BFF";
    QTest::newRow("upper case") << "#3D4BFF" << "#3D4BFF";
    QTest::newRow("no hash") << "3D4BFF" << "";
    QTest::newRow("five digits") << "#3D4BF" << "";
    QTest::newRow("seven digits") << "#3D4BFF0" << "";
    QTest::newRow("with alpha") << "#FF3D4BFF" << "";
    QTest::newRow("empty") << "" << "";
  }
  void hexColors() {
    QFETCH(QString, text);
    QFETCH(QString, color);
    BuildViews views(nullptr);
    QCOMPARE(views.hexColor(text), color);
    if (!color.isEmpty()) QCOMPARE(parseHexColor(text)->alpha(), 255);
  }

  void tileLetterAndItsColour_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("letter");
    QTest::newRow("leading blanks, accented") << "  élan" << "É";
    QTest::newRow("blank") << "   " << "?";
    QTest::newRow("empty") << "" << "?";
    QTest::newRow("a flag") << "🇫🇷 Paris" << "🇫🇷";
    QTest::newRow("a joined emoji") << "👩‍💻 Dev" << "👩‍💻";
  }
  void tileLetterAndItsColour() {
    QFETCH(QString, name);
    QFETCH(QString, letter);
    QCOMPARE(iconLetter(name), letter);
    QCOMPARE(letterColorOn(QColor("#FFFFFF")), QColor("#0B0D1A"));
    QCOMPARE(letterColorOn(QColor("#3D4BFF")), QColor(Qt::white));
  }

  void sheetBelow640DialogFrom640() {
    QVERIFY(buildSheetAsBottom(639));
    QVERIFY(!buildSheetAsBottom(640));
  }

  void linksOpenOnlyOverHttps_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("reachesOpener");
    QTest::addColumn<QString>("snack");  // "" for none
    QTest::newRow("a local file") << "file:///home/me/AuthKey_ABC.p8" << true << false << "The link couldn't be opened: file:";
    QTest::newRow("mailto") << "mailto:me@example.com" << true << false << "The link couldn't be opened: mailto:";
    QTest::newRow("plain http") << "http://console.example/keys" << true << false << "The link couldn't be opened: console.example";
    QTest::newRow("with a password") << "https://me:pw@console.example/" << true << false << "The link couldn't be opened: console.example";
    QTest::newRow("https") << "https://console.example/keys" << true << true << "";
    QTest::newRow("https the system refuses") << "https://files.example/k.p12?Signature=SECRET" << false << true
                                              << "The link couldn't be opened: files.example";
  }
  void linksOpenOnlyOverHttps() {
    QFETCH(QString, address);
    QFETCH(bool, opens);
    QFETCH(bool, reachesOpener);
    QFETCH(QString, snack);
    QQuickItem bar;
    SnackHost::instance()->setBar(&bar);
    SnackHost::instance()->hide();
    BvOpener opener(opens);
    test::NoticeSpy notices;
    const std::optional<bool> opened = test::finish(openBuildLink(address)).value;
    QCOMPARE(opened, std::optional<bool>(opens && reachesOpener));
    QCOMPARE(opener.opened.size(), reachesOpener ? 1 : 0);
    QCOMPARE(notices.texts, snack.isEmpty() ? QStringList() : QStringList{snack});
    QCOMPARE(SnackHost::instance()->message(), snack);
    QVERIFY(!notices.texts.join(u' ').contains(QLatin1String("/home")));
    QVERIFY(!notices.texts.join(u' ').contains(QLatin1String("SECRET")));
    SnackHost::instance()->setBar(nullptr);
  }

  void statusChips_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("partial");
    QTest::addColumn<QString>("tone");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<bool>("busy");
    QTest::newRow("queued") << int(BuildStatus::queued) << false << "accent" << "clock" << false;
    QTest::newRow("running") << int(BuildStatus::running) << false << "accent" << "" << true;
    QTest::newRow("succeeded") << int(BuildStatus::succeeded) << false << "ok" << "check" << false;
    QTest::newRow("failed, partly") << int(BuildStatus::failed) << true << "warning" << "info" << false;
    QTest::newRow("failed") << int(BuildStatus::failed) << false << "danger" << "close" << false;
    QTest::newRow("cancelled") << int(BuildStatus::cancelled) << false << "muted" << "stop" << false;
  }
  void statusChips() {
    QFETCH(int, status);
    QFETCH(bool, partial);
    QFETCH(QString, tone);
    QFETCH(QString, mark);
    QFETCH(bool, busy);
    const BuildChip chip = buildChip(l10n(), BuildStatus(status), partial);
    QCOMPARE(chip.tone, tone);
    QCOMPARE(chip.mark, mark);
    QCOMPARE(chip.busy, busy);
    QVERIFY(!chip.text.isEmpty());
  }

  void iconTilesChecklistAndErrorCard() {
    ChecklistListModel checks;
    checks.setItems(bvChecklist());
    test::QmlWindow w(test::themedWindow(640, 760, kGallery, "import Tavro.StoreBuilds\n"),
                      {{"checks", QVariant::fromValue(&checks)}, {"iconBytes", bvPng()}, {"running", QStringLiteral("upload_icon")}});
    QVERIFY2(w.exposed(), qPrintable(w.error));
    // The letter tile, the picture from bytes, and an address refused for not being https.
    QCOMPARE(w.item("tuile-lettre")->property("pictureShown").toBool(), false);
    QCOMPARE(findItem(w.item("tuile-lettre"), "lettre-icone")->property("text").toString(), QStringLiteral("É"));
    QTRY_VERIFY(w.item("tuile-image")->property("pictureShown").toBool());
    QVERIFY(!findItem(w.item("tuile-image"), "lettre-icone")->isVisible());
    QVERIFY(!w.item("tuile-refusee")->property("pictureShown").toBool());
    QVERIFY(findItem(w.item("tuile-refusee"), "lettre-icone")->isVisible());
    // The chip of a failed build, and the failure card's remedy.
    QCOMPARE(w.item("echec")->property("tone").toString(), QStringLiteral("danger"));
    QVERIFY(w.item("erreur-google_app_missing"));
    QVERIFY(w.item("remede-createGoogleApp") && w.item("remede-createGoogleApp")->isVisible());
    // The busy row's button is disabled; the others stay pressable; an ok row has no button.
    QQuickItem* busy = findItem(w.item("verification-icon"), "action-upload_icon");
    QVERIFY(busy && busy->isVisible() && !busy->isEnabled());
    QQuickItem* other = findItem(w.item("verification-google_account"), "action-check_account");
    QVERIFY(other && other->isVisible() && other->isEnabled());
    QVERIFY(findItem(w.item("verification-google_account"), "aide-google_account")->isVisible());
    QVERIFY(!findItem(w.item("verification-creation"), "aide-creation")->isVisible());
    QVERIFY(!findItem(w.item("liste"), "verifications-pretes")->isVisible());
    QVERIFY(findItem(w.item("liste-vide"), "verifications-pretes")->isVisible());
  }

  void guideLinesAndCopies() {
    test::CopiedTexts copied;
    test::NoticeSpy notices;
    QQuickItem bar;
    SnackHost::instance()->setBar(&bar);
    test::QmlWindow w(test::themedWindow(520, 760, kGuide, "import Tavro.StoreBuilds\n"));
    QVERIFY2(w.exposed(), qPrintable(w.error));
    int lines = 0;
    const QList<QQuickItem*> steps = w.item("guide")->childItems();
    for (QQuickItem* step : steps)
      if (QQuickItem* line = findItem(step, "ligne-etape"); line && line->isVisible()) ++lines;
    QCOMPARE(lines, 2);
    QVERIFY(test::clickItem(w.item("copie-vide"), "copier"));
    QCOMPARE(copied.texts, QStringList{QString()});
    QCOMPARE(notices.texts, QStringList{l10n().storeBuildValueCopied()});
    QCOMPARE(SnackHost::instance()->message(), l10n().storeBuildValueCopied());
    QVERIFY(test::clickItem(w.item("copie-mono"), "copier"));
    QCOMPARE(copied.texts.last(), QStringLiteral("com.cafe.app"));
    SnackHost::instance()->setBar(nullptr);
  }

  void screenshots() {
    const QString folder = qEnvironmentVariable("TAVRO_SCREENSHOT_DIR");
    if (folder.isEmpty()) QSKIP("TAVRO_SCREENSHOT_DIR not set");
    ChecklistListModel checks;
    checks.setItems(bvChecklist());
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")})
      for (const QString& mode : {QStringLiteral("light"), QStringLiteral("dark")}) {
        app_->locale.select(language);
        ThemeController::instance()->setMode(mode);
        test::QmlWindow w(test::themedWindow(640, 1060, kGallery, "import Tavro.StoreBuilds\n"),
                          {{"checks", QVariant::fromValue(&checks)}, {"iconBytes", bvPng()}, {"running", QString()}});
        QVERIFY(w.exposed());
        QTest::qWait(300);
        w.window->grabWindow().save(test::screenshotPath(QStringLiteral("store-build-gallery"), mode, language));
      }
    app_->locale.select(QStringLiteral("en"));
    ThemeController::instance()->setMode(QStringLiteral("light"));
  }
};

TAVRO_APP_TEST_MAIN(TestBuildViews)
#include "tst_build_views.moc"
