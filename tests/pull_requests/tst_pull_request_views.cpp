// The pull-request details drawn by a reply's connector action cards,
// offscreen from the real QML files: files folded or unfolded by their count,
// the diff area and its rows, the test result's box, the include box that
// changes the description, and warnings only while a card is pending. With
// TAVRO_SCREENSHOT_DIR set (under Xvfb), pictures of a pull request with two
// files and its tests, light and dark, English and Arabic.

#include <QDir>
#include <QImage>
#include <cmath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "models/chat_message.h"
#include "support/screen_fixture.h"
#include "support/test_support.h"
#include "theme/theme_controller.h"

using tavro::ChatMessage;
using tavro::Json;
using tavro::test::findItem;

namespace {

// The root's record property is the one input: ConnectorActionCards reads it through a MessageRow,
// so assigning a new message redraws the cards. The 720-wide column at x 30 leaves 30 on each side
// of the 780-wide window, and the window is tall enough for clicks on unfolded cards to land
// inside it.
const char* const kPullRequestWindow = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro
ThemedWindow {
    id: win
    width: 780
    height: 1240
    visible: true
    property var record
    ColumnLayout {
        objectName: "contenu"
        x: 30
        y: 24
        width: 720
        ConnectorActionCards { Layout.fillWidth: true; row: MessageRow { message: win.record } }
    }
}
)";

const char* const kMenuDiff =
    "@@ -1,3 +1,4 @@\n"
    " <nav>\n"
    "-  <a href=\"/\">Home</a>\n"
    "+  <a href=\"/\" class=\"active\">Home</a>\n"
    "+  <a href=\"/blog\">Blog</a>\n"
    " </nav>\n";

const char* const kStyleDiff =
    "@@ -12,4 +12,4 @@ nav {\n"
    "   display: flex;\n"
    "-  gap: 8px;\n"
    "+  gap: 12px;\n"
    "   align-items: center;\n"
    " }\n"
    "@@ -40,2 +40,3 @@\n"
    " .active {\n"
    "+  font-weight: 600;\n"
    " }\n"
    "\\ No newline at end of file\n";

// The additions and deletions are passed separately from the diff and are what the summary must
// show; nothing here derives them from the diff text. The default action "update" is displayed as
// "Modified".
Json prFile(const char* path, int additions, int deletions, const char* diff, const char* action = "update") {
  return {{"path", path}, {"action", action}, {"additions", additions}, {"deletions", deletions}, {"diff", diff}};
}

// A new pull request with two files (+5 −3), failed tests and the option to
// add them to the description.
Json twoFileCard(const char* id, const char* status = "pending") {
  // The body ends with two newlines, so tests_section can follow it directly with one blank line
  // between. The empty secrets list sits beside a filled workflows list so that one card covers
  // both the shown and the absent warning. Passing another status gives the same card after a
  // decision.
  return {{"id", id},
          {"kind", "github_pull_request"},
          {"status", status},
          {"input",
           {{"repo", "acme/bakery-site"},
            {"branch", "tavro/menu-active-link"},
            {"base", "main"},
            {"title", "Highlight the current page in the menu"},
            {"body", "Marks the current page's link and adds the blog.\n\n"},
            {"tests_section", "## Tests\n0 passed, 2 failed"},
            {"include_tests", true}}},
          {"display",
           {{"files", Json::array({prFile("site/menu.html", 3, 1, kMenuDiff), prFile("site/style.css", 2, 2, kStyleDiff)})},
            {"warnings", {{"workflows", {".github/workflows/deploy.yml"}}, {"secrets", Json::array()}}},
            {"tests",
             {{"status", "failed"},
              {"command", "npm test"},
              {"project_dir", "site"},
              {"passed", 0},
              {"failed", 2},
              {"duration_ms", 12345},
              {"output", "FAIL menu.test.js\n  ✕ marks the active link\n  ✕ lists the blog\n"}}}}}};
}

// Its tests carry passed and command although the status is not_run, so a view that showed fields
// merely because they exist would fail the tests box check.
Json oneFileCommitCard(const char* id) {
  return {{"id", id},
          {"kind", "github_pull_request_commit"},
          {"input", {{"repo", "acme/bakery-site"}, {"number", 42}, {"branch", "tavro/menu"}, {"commit_message", "Fix"}}},
          {"display",
           {{"pull_title", "Menu fixes"},
            {"files", Json::array({prFile("site/menu.html", 3, 1, kMenuDiff)})},
            {"tests", {{"status", "not_run"}, {"passed", 4}, {"command", "npm test"}}}}}};
}

// The id and local key are fixed, so two replies built here count as the same message, which is
// what lets a second one act as a redraw instead of a new row.
ChatMessage replyWith(const Json& cards) {
  return ChatMessage({.id = "m_1", .connectorActions = tavro::connectorActionCardsFrom(cards), .localKey = "m_1"});
}

// Members are destroyed in reverse order, so the window goes before the engine that runs its QML.
// Swapping the two declarations would leave live QML objects without their engine.
struct PullRequestWindow {
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;

  explicit PullRequestWindow(const ChatMessage& message) {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(kPullRequestWindow, QUrl(QStringLiteral("qrc:/test/PullRequestWindow.qml")));
    // Initial properties are applied before creation completes, so the cards have a message from
    // the start. The created root has no parent, and the unique_ptr owns it.
    window.reset(qobject_cast<QQuickWindow*>(
        component.createWithInitialProperties({{QStringLiteral("record"), QVariant::fromValue(message)}})));
    // A QML error leaves window null, and this line gives the reason; the helpers below
    // dereference window without checking it.
    if (!window) qWarning("%s", qPrintable(component.errorString()));
  }
  // Replaces the message on the live window and keeps the existing items, so state held in the
  // cards can be checked across a redraw.
  void show(const ChatMessage& message) { window->setProperty("record", QVariant::fromValue(message)); }
  // Some names, such as "ligne-0" or "pr-tests-sortie", carry no card id and recur across files or
  // cards. Passing an ancestor as under limits the search to the intended one.
  QQuickItem* item(const QString& name, QQuickItem* under = nullptr) const {
    return findItem(under ? under : window->contentItem(), name);
  }
  // A missing item and a hidden one both give false, so a negated check also passes when the item
  // was not created at all. isVisible() takes hidden ancestors into account.
  bool shown(const QString& name, QQuickItem* under = nullptr) const {
    QQuickItem* found = item(name, under);
    return found && found->isVisible();
  }
  // The placeholder makes a failed comparison name the item that was not found, where an empty
  // string would look like an empty label.
  QString text(const QString& name, QQuickItem* under = nullptr) const {
    QQuickItem* found = item(name, under);
    return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
  }
  // Returns false without sending anything when the item is missing, hidden or disabled. True
  // means that the press was sent to the item's centre, not that the item reacted, so callers
  // check the effect afterwards.
  bool click(const QString& name, QQuickItem* under = nullptr) {
    QQuickItem* found = item(name, under);
    if (!found || !found->isVisible() || !found->isEnabled()) return false;
    // The mouse event takes window coordinates, which match the scene's, so the centre is mapped
    // out of the item's own coordinates first.
    const QPointF centre = found->mapToScene(QPointF(found->width() / 2, found->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
  }
};

}  // namespace

class TestPullRequestViews : public QObject {
  Q_OBJECT

  std::unique_ptr<tavro::test::AppContext> app_;

 private slots:
  void initTestCase() {
    app_ = std::make_unique<tavro::test::AppContext>();
    // Without animations, folding areas reach their final height at once, so the exact height
    // comparisons do not read a value halfway through.
    tavro::ThemeController::instance()->setAnimationDuration(0);
  }

  void filesFoldByTheirCountAndUnfoldOnTap() {
    // Created before the window so that it also catches warnings raised while the QML loads; the
    // last check of this test requires that there were none.
    tavro::test::WarningCollector warnings;
    PullRequestWindow w(replyWith(Json::array({oneFileCommitCard("a_1"), twoFileCard("a_2")})));
    QVERIFY(w.window);
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));

    // One file starts unfolded, with an area of 19 × 5 + 12.
    QTRY_VERIFY(w.shown("pr-fichier-a_1-0-diff"));
    // Five rows of 19 make 95, and the fixed 12 brings the area to 107. The hunk header takes no
    // row.
    QCOMPARE(w.item("pr-fichier-a_1-0-diff")->height(), 107.0);
    QCOMPARE(w.text("pr-fichier-a_1-0-action"), QStringLiteral("Modified"));
    QCOMPARE(w.text("pr-resume-a_1"), QStringLiteral("1 file · +3 \u22121"));
    // The commit card's rows.
    QCOMPARE(w.text("pr-numero-a_1-valeur"), QStringLiteral("#42 · Menu fixes"));
    // The commit card has no base branch, so the branch stands alone, while the pull-request card
    // below adds an arrow and its base.
    QCOMPARE(w.text("pr-branches-a_1-valeur"), QStringLiteral("tavro/menu"));
    QVERIFY(w.shown("pr-commit-a_1"));
    QVERIFY(!w.shown("pr-titre-a_1"));

    // With two files both start folded.
    QCOMPARE(w.text("pr-resume-a_2"), QStringLiteral("2 files · +5 \u22123"));
    QVERIFY(!w.shown("pr-fichier-a_2-0-diff"));
    QVERIFY(!w.shown("pr-fichier-a_2-1-diff"));
    QCOMPARE(w.text("pr-branches-a_2-valeur"), QStringLiteral("tavro/menu-active-link → main"));
    QVERIFY(!w.shown("pr-numero-a_2"));

    // A tap unfolds the file; its rows show the hunk gap and the newline marker.
    QQuickItem* style = w.item("pr-fichier-a_2-1");
    QVERIFY(w.click("pr-fichier-entete-site/style.css", style));
    QTRY_VERIFY(w.shown("pr-fichier-a_2-1-diff"));
    // Two gap rows, eight code lines and the newline marker make 11 rows: 19 × 11 + 12 = 221.
    QCOMPARE(w.item("pr-fichier-a_2-1-diff")->height(), 19.0 * 11 + 12);
    QTRY_VERIFY(w.item("ligne-0", style));
    QCOMPARE(w.item("ligne-0", style)->property("gapText").toString(), QStringLiteral("⋯ 11 unchanged lines"));
    QCOMPARE(w.item("ligne-6", style)->property("gapText").toString(), QStringLiteral("⋯ 24 unchanged lines"));
    QTRY_VERIFY(w.item("ligne-10", style));
    QCOMPARE(w.item("ligne-10", style)->property("gapText").toString(), QStringLiteral("No newline at end of file"));
    // Unfolding is kept per file: opening the second must leave the first one folded.
    QVERIFY(!w.shown("pr-fichier-a_2-0-diff"));

    // A redrawn card keeps which files are open.
    ChatMessage again = replyWith(Json::array({oneFileCommitCard("a_1"), twoFileCard("a_2")}));
    // The cards are parsed again from equal JSON and the content changes, so the view receives a
    // different message value under the same keys.
    again = again.copyWith({.content = QStringLiteral("Here is the pull request.")});
    w.show(again);
    // Checked without waiting, because the open state must hold straight after the assignment; a
    // polling check would let a brief fold pass unnoticed.
    QVERIFY(w.shown("pr-fichier-a_2-1-diff"));
    QVERIFY(w.shown("pr-fichier-a_1-0-diff"));
    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
  }

  void testsBoxShowsCountsOrTheNoteAlone() {
    PullRequestWindow w(replyWith(Json::array({oneFileCommitCard("a_1"), twoFileCard("a_2")})));
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    QQuickItem* failed = w.item("pr-tests-a_2");
    // The pointer was looked up once, so the wait covers visibility alone; the null test turns a
    // missing box into a failed check instead of a crash.
    QTRY_VERIFY(failed && failed->isVisible());
    QCOMPARE(w.text("pr-tests-a_2-etat"), QStringLiteral("Tests failed"));
    // A zero count is still listed, and 12345 ms is shown in seconds with one decimal, as 12.3 s.
    QCOMPARE(w.text("pr-tests-a_2-comptes"), QStringLiteral("0 passed · 2 failed · 12.3 s"));
    QCOMPARE(w.text("pr-tests-a_2-commande"), QStringLiteral("$ npm test   (site/)"));
    QVERIFY(!w.shown("pr-tests-a_2-note"));
    // The output shows on demand.
    QVERIFY(!w.shown("pr-tests-a_2-sortie-texte"));
    QVERIFY(w.click("pr-tests-sortie", failed));
    QTRY_VERIFY(w.shown("pr-tests-a_2-sortie-texte"));

    // not_run: the note only, whatever the other fields.
    QVERIFY(w.shown("pr-tests-a_1"));
    QCOMPARE(w.text("pr-tests-a_1-etat"), QStringLiteral("Tests not run"));
    QVERIFY(w.shown("pr-tests-a_1-note"));
    // The card supplies a command and four passed tests, so their absence here comes from the
    // not_run status and not from missing data.
    for (const char* hidden : {"pr-tests-a_1-commande", "pr-tests-a_1-comptes", "pr-tests-a_1-raison"})
      QVERIFY2(!w.shown(QString::fromLatin1(hidden)), hidden);
    QQuickItem* notRun = w.item("pr-tests-a_1");
    // The search stays inside this box because the other card has visible items with the same
    // names, which a search of the whole window could return.
    QVERIFY(!w.shown("pr-tests-inclure", notRun));
    QVERIFY(!w.shown("pr-tests-sortie", notRun));
  }

  void includeBoxChangesTheDescriptionWhilePending() {
    PullRequestWindow w(replyWith(Json::array({twoFileCard("a_2")})));
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    QTRY_VERIFY(w.shown("pr-description-a_2"));
    // Expected text is the body followed directly by the tests section; the body's own trailing
    // newlines form the blank line.
    const QString withTests =
        QStringLiteral("Marks the current page's link and adds the blog.\n\n## Tests\n0 passed, 2 failed");
    QCOMPARE(w.text("pr-description-a_2-texte"), withTests);
    QVERIFY(w.shown("pr-alerte-workflows-a_2"));
    // Compares the ending alone, so the sentence before the file list can be reworded without
    // breaking this check.
    QVERIFY(w.text("pr-alerte-workflows-a_2-texte").endsWith(QStringLiteral(" (.github/workflows/deploy.yml)")));
    QVERIFY(!w.shown("pr-alerte-secrets-a_2"));

    // This pointer is used again after the card's status changes, so the test also relies on the
    // redraw keeping the same card item.
    QQuickItem* card = w.item("action-connecteur-a_2");
    QVERIFY(w.click("pr-tests-inclure", card));
    // Unticking leaves the body exactly as given, trailing newlines included; nothing is trimmed.
    QTRY_COMPARE(w.text("pr-description-a_2-texte"),
                 QStringLiteral("Marks the current page's link and adds the blog.\n\n"));
    QVERIFY(!w.item("pr-tests-inclure", card)->property("checked").toBool());
    QVERIFY(w.click("pr-tests-inclure", card));
    QTRY_COMPARE(w.text("pr-description-a_2-texte"), withTests);

    // Once decided, the warnings go and the box can no longer change.
    w.show(replyWith(Json::array({twoFileCard("a_2", "done")})));
    QTRY_VERIFY(!w.shown("pr-alerte-workflows-a_2"));
    QVERIFY(!w.item("pr-tests-inclure", card)->isEnabled());
    // click() refuses a disabled item before sending any event, so this confirms the disabled
    // state through the same path a tap takes.
    QVERIFY(!w.click("pr-tests-inclure", card));
  }

  void screenshots() {
    const QString folder = qEnvironmentVariable("TAVRO_SCREENSHOT_DIR");
    if (folder.isEmpty()) QSKIP("TAVRO_SCREENSHOT_DIR not set");
    tavro::ThemeController& theme = *tavro::ThemeController::instance();
    // Arabic is taken in light mode alone, which makes three pictures.
    const QList<std::pair<QString, QString>> shots = {
        {QStringLiteral("en"), QStringLiteral("light")},
        {QStringLiteral("en"), QStringLiteral("dark")},
        {QStringLiteral("ar"), QStringLiteral("light")}};
    for (const auto& [language, mode] : shots) {
      // Language and theme are set before the window is built, so its first frame already uses
      // them.
      app_->locale.select(language);
      theme.setMode(mode);
      PullRequestWindow w(replyWith(Json::array({twoFileCard("a_2")})));
      QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
      QTRY_VERIFY(w.shown("pr-fichier-a_2-1"));
      QVERIFY(w.click("pr-fichier-entete-site/style.css"));
      QVERIFY(w.click("pr-tests-sortie"));
      // The first grab's image is dropped: it forces a frame to be rendered, and the picture that
      // is saved comes from the later grab, after a second pause.
      QTest::qWait(400);
      (void)w.window->grabWindow();
      QTest::qWait(200);
      // Cut below the card.
      QQuickItem* content = w.item(QStringLiteral("contenu"));
      const QImage image = w.window->grabWindow();
      // Item positions are in logical pixels and the image is in device pixels. A content height
      // of 900 at ratio 2 gives (24 + 900 + 24) × 2 = 1896 rows. Rounding up keeps a partly
      // covered last row.
      const int bottom = int(std::ceil((content->y() + content->height() + 24) * image.devicePixelRatio()));
      // The cut is limited to the image's height, since copying beyond it would add blank rows.
      // Saving creates no directories, so the folder must already exist.
      QVERIFY(image.copy(0, 0, image.width(), std::min(bottom, image.height())).save(
          QDir(folder).filePath(QStringLiteral("pull-request-%1-%2.png").arg(language, mode))));
    }
    // The locale and the theme controller outlive this slot, so the values the other tests expect
    // are put back.
    app_->locale.select(QStringLiteral("en"));
    theme.setMode(QStringLiteral("light"));
  }
};

// The Q_OBJECT class is defined in this .cpp, so the generated .moc has to be included after it;
// without that its meta-object code would be missing at link time.
QTEST_MAIN(TestPullRequestViews)
#include "tst_pull_request_views.moc"
