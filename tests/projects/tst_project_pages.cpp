// The projects pages offscreen against the fake service: the grid's two
// columns from 760 wide, the form's local and service name errors, a
// read-only project, the knowledge quota, creating and deleting. With
// TAVRO_SCREENSHOT_DIR set (under Xvfb), pictures of the list and of a
// project, light and dark, English and Arabic.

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
#include "services/appearance_controller.h"
#include "attachments/attachment_pickers.h"
#include "chat/chat_testing.h"
#include "services/locale_controller.h"
#include "projects/project_form_controller.h"
#include "projects/project_list_controller.h"
#include "projects/project_page_controller.h"
#include "support/qml_window.h"
#include "support/screen_test.h"
#include "theme/theme_controller.h"
#include "util/snack_host.h"

using tavro::Json;
using tavro::test::ChatFixture;
using tavro::test::runUntil;
namespace fake = tavro::fake;

namespace {

using tavro::test::findItem;

// The smallest window that can hold the project pages. The three properties are given when it is
// created, and the alias lets the tests ask the stack for its current page. The snack bar is here
// because the pages report their results through it.
const char* const kProjectWindow = R"(
import QtQuick
import QtQuick.Controls
import Tavro
ThemedWindow {
    id: root
    visible: true
    property ChatController chat
    property string startKey
    property string projectId
    property alias pages: pages
    ProjectPageStack { id: pages; anchors.fill: parent; chat: root.chat; startKey: root.startKey; projectId: root.projectId }
    SnackBar { }
}
)";

// A project as the service sends it. Sharing is derived from ownership: a project that is not
// owned is one shared by another member, and an owned one is not shared. The files are numbered
// from zero, so 30 files end with f29, which tests wait for as the last one.
Json projectJson(const std::string& id, const std::string& name, bool owned = true, int files = 0) {
  Json list = Json::array();
  for (int i = 0; i < files; ++i)
    list.push_back({{"id", "f" + std::to_string(i)}, {"name", "notes-" + std::to_string(i) + ".pdf"},
                    {"kind", "pdf"}, {"size", 24000 + i}});
  return {{"id", id},
          {"name", name},
          {"description", "Le lancement du site, pas à pas."},
          {"instructions", "Réponds en français, avec des listes courtes."},
          {"updated_at", "2026-11-03T10:00:00Z"},
          {"owned", owned},
          {"shared_with_organization", !owned},
          {"files", list}};
}

// The projects pages over a chat state whose projects the test scripts
// (null: the fake service's own, which follow creates and deletes).
struct ProjectPages {
  // The order matters: the engine is destroyed before the chat state that its pages use.
  ChatFixture chat;
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;

  // The answers are registered while the chat fixture is being built, before init() sends its
  // first requests. The window is made only once the projects are loaded, or the wait for them has
  // run out, so the pages normally open on a filled state.
  ProjectPages(const QString& startKey, int width, const Json& projects, const QString& projectId = {},
               const std::function<void(ChatFixture&)>& script = {})
      : chat(false, [&](ChatFixture& f) {
          f.setUsage({{"window", {{"percent", 10}}}, {"week", {{"percent", 5}}}, {"plan", {{"key", "team"}}}});
          // Null and empty differ: Json() leaves the list to the fake service, while Json::array()
          // scripts a list without projects.
          if (!projects.is_null()) f.svc.on("GET", "/api/projects", fake::Response::json({{"projects", projects}}));
          f.svc.on("GET", "/api/organization",
                   fake::Response::json({{"organization", {{"id", "org_1"}, {"name", "Studio Nord"}}}}));
          if (script) script(f);
        }) {
    (void)tavro::test::finish(chat.chat->init());
    (void)runUntil([&] { return chat.chat->conversations()->projectsLoaded(); });
    window = tavro::test::makeQmlWindow(engine, kProjectWindow,
                                        {{"chat", QVariant::fromValue(chat.chat.get())},
                                         {"startKey", startKey},
                                         {"projectId", projectId},
                                         {"width", width},
                                         {"height", 820}});
    // The result of the wait is ignored, so a platform that never activates windows only costs
    // time.
    window->requestActivate();
    (void)QTest::qWaitForWindowActive(window.get());
  }
  // The pages go first, as they use the chat state, and what they left pending can then finish
  // while that state still exists.
  ~ProjectPages() {
    window.reset();
    tavro::test::settle();
  }

  QQuickItem* item(const QString& name) const { return findItem(window->contentItem(), name); }
  // An item can be visible and still have no width before it is laid out, so both are asked for. A
  // missing item counts as not shown.
  bool shown(const QString& name) const {
    QQuickItem* found = item(name);
    return found && found->isVisible() && found->width() > 0;
  }
  bool click(const QString& name) { return tavro::test::clickItem(window->contentItem(), name); }
  // The page on top of the stack. Its object name tells the tests which page that is.
  QObject* top() const { return window->property("pages").value<QObject*>()->property("currentItem").value<QObject*>(); }
  template <class T>
  T* topController() const {
    // Null when the top page has no controller of type T. The callers use the result at once, so
    // they first wait for something that only the expected page shows.
    QObject* page = top();
    return page ? page->property("controller").value<T*>() : nullptr;
  }
  // A failed check here leaves only this helper and the test goes on, so callers wait for the
  // field beforehand.
  void setText(const QString& name, const QString& text) {
    QQuickItem* field = item(name);
    QVERIFY2(field, qPrintable(name));
    field->setProperty("text", text);
    // The form's field follows the input as typing would.
    QMetaObject::invokeMethod(field, "textEdited");
  }
  // Read from the chat state and not from the cards, so it shows what the rest of the program
  // would see, in the same order.
  QStringList projectNames() const {
    QStringList names;
    for (const tavro::Project& p : chat.chat->conversations()->projects()) names << p.name();
    return names;
  }
  // The method has to be compared too, because listing and creating projects share one path.
  size_t sent(const std::string& method, const std::string& path) const {
    return tavro::test::countRequests(chat.svc, path, [&](const fake::Request& r) { return r.method == method; });
  }
};

}  // namespace

// Drives the real pages by object name and checks three sides of each action: what is shown, what
// the chat state holds and which requests the service got. Most tests build their own
// ProjectPages, so nothing scripted carries over, but the snack host and the file picker are
// shared by the whole program. The language is fixed to English because messages are compared word
// for word.
class TestProjectPages : public tavro::test::ScreenTest {
  Q_OBJECT

 public:
  TestProjectPages() : ScreenTest(QStringLiteral("en"), Motion::Still) {}

 private:
  // The picker that was in place before, put back at the end.
  tavro::AttachmentPicker picker_;
  int picks_ = 0;

 private slots:
  void initTestCase() {
    makeApp();
    picker_ = tavro::attachmentPicker();
    // Answers like a user who closes the dialog without choosing, and counts how often it was
    // asked. No system dialog can then block the run.
    tavro::attachmentPicker() = [this](tavro::AttachmentSource, int, bool) -> QCoro::Task<QList<tavro::PickedFile>> {
      ++picks_;
      co_return QList<tavro::PickedFile>{};
    };
  }
  void cleanupTestCase() { tavro::attachmentPicker() = picker_; }

  // The widths just below and at the limit, so a change by one pixel either way is noticed.
  void theGridHasTwoColumnsFrom760_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("759") << 759 << 1;
    QTest::newRow("760") << 760 << 2;
  }
  void theGridHasTwoColumnsFrom760() {
    QFETCH(int, width);
    QFETCH(int, columns);
    // Three projects leave one card alone in the second row when there are two columns. The second
    // belongs to another member, for the badge.
    const Json three = Json::array({projectJson("p1", "Site du café"), projectJson("p2", "Lancement", false),
                                    projectJson("p3", "Recettes")});
    ProjectPages f(QStringLiteral("projects"), width, three);
    QTRY_VERIFY(f.shown(QStringLiteral("projet-p3")));
    // The grid carries its column count in its object name, so finding the item is the check.
    QVERIFY(f.item(QStringLiteral("grille-colonnes-%1").arg(columns)));
    // A lone card in the last row is as wide as the others.
    QCOMPARE(f.item(QStringLiteral("projet-p3"))->width(), f.item(QStringLiteral("projet-p1"))->width());
    // The same height in the grid means that the first two cards share a row.
    if (columns == 2)
      QCOMPARE(f.item(QStringLiteral("projet-p2"))->y(), f.item(QStringLiteral("projet-p1"))->y());
    // The badge of another member's project only.
    QVERIFY(findItem(f.item(QStringLiteral("projet-p2")), QStringLiteral("projet-partage"))->isVisible());
    QVERIFY(!findItem(f.item(QStringLiteral("projet-p1")), QStringLiteral("projet-partage"))->isVisible());
  }

  void aBlankNameIsRefusedWithoutARequest() {
    ProjectPages f(QStringLiteral("projects"), 900, Json::array());
    QTRY_VERIFY(f.shown(QStringLiteral("projets-vide")));
    QVERIFY(f.click(QStringLiteral("projet-nouveau")));
    QTRY_VERIFY(f.shown(QStringLiteral("projet-nom")));
    // Only spaces: not empty as typed, but empty once trimmed.
    f.setText(QStringLiteral("projet-nom"), QStringLiteral("   "));
    QVERIFY(f.click(QStringLiteral("projet-enregistrer")));
    QTRY_COMPARE(f.item(QStringLiteral("projet-nom-erreur"))->property("text").toString(),
                 QStringLiteral("Give the project a name."));
    // No request was sent, so the form itself made the decision.
    QCOMPARE(f.sent("POST", "/api/projects"), size_t(0));
  }

  // An error the service ties to the name is shown at the field and leaves the snack empty. An
  // error on another field has no such place, so it goes to the snack, after the general sentence.
  void theServiceNameErrorGoesUnderTheField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("underName");
    QTest::addColumn<QString>("snack");
    QTest::newRow("name") << "name" << "That name is taken" << "";
    QTest::newRow("instructions") << "instructions" << ""
                                  << "The changes couldn't be saved. Too long";
  }
  void theServiceNameErrorGoesUnderTheField() {
    QFETCH(QString, field);
    QFETCH(QString, underName);
    QFETCH(QString, snack);
    const std::string message = field == "name" ? "That name is taken" : "Too long";
    ProjectPages f(QStringLiteral("projects"), 900, Json::array(), {}, [&](ChatFixture& c) {
      // A 422 answer with a general message and the same text filed under the field of the row.
      // The field is what decides where the form shows it.
      c.svc.on("POST", "/api/projects",
               fake::Response::json({{"message", message}, {"errors", {{field.toStdString(), {message}}}}}, 422));
    });
    // The snack host outlives the tests, so a message left by an earlier one would fail the row
    // that expects none.
    tavro::SnackHost::instance()->hide();
    QTRY_VERIFY(f.shown(QStringLiteral("projets-vide")));
    QVERIFY(f.click(QStringLiteral("projet-nouveau")));
    QTRY_VERIFY(f.shown(QStringLiteral("projet-nom")));
    f.setText(QStringLiteral("projet-nom"), QStringLiteral("  Vitrine  "));
    QVERIFY(f.click(QStringLiteral("projet-enregistrer")));
    QTRY_COMPARE(f.sent("POST", "/api/projects"), size_t(1));
    auto* form = f.topController<tavro::ProjectFormController>();
    // The request being counted only means that it was sent. The errors are set once its answer
    // has been handled.
    QTRY_VERIFY(!form->saving());
    QCOMPARE(form->nameError(), underName);
    QCOMPARE(tavro::SnackHost::instance()->message(), snack);
    // Sent trimmed; the typed value stays.
    QVERIFY(f.chat.svc.requestsTo("/api/projects").back().json()["name"] == Json("Vitrine"));
    QCOMPARE(f.item(QStringLiteral("projet-nom"))->property("text").toString(), QStringLiteral("  Vitrine  "));
  }

  void theTextCapsHold() {
    ProjectPages f(QStringLiteral("projects"), 900, Json::array());
    QTRY_VERIFY(f.shown(QStringLiteral("projet-nouveau")));
    QVERIFY(f.click(QStringLiteral("projet-nouveau")));
    QTRY_VERIFY(f.item(QStringLiteral("projet-description")));
    QQuickItem* description = f.item(QStringLiteral("projet-description"));
    // The text is set directly and not typed, so the cap must hold for whatever way the text comes
    // in: 600 letters become 500.
    description->setProperty("text", QString(600, QLatin1Char('a')));
    QCOMPARE(description->property("text").toString().size(), 500);
    QQuickItem* instructions = f.item(QStringLiteral("projet-instructions"));
    // One letter over the limit, which is the smallest text that has to be cut.
    instructions->setProperty("text", QString(8001, QLatin1Char('b')));
    QCOMPARE(instructions->property("text").toString().size(), 8000);
    // The counter starts with a left-to-right mark, which keeps "8,000 / 8,000" in order inside
    // Arabic text.
    QCOMPARE(f.item(QStringLiteral("projet-instructions-compteur"))->property("text").toString(),
             QStringLiteral("\u200E8,000 / 8,000"));
  }

  void creatingPutsTheProjectFirstAndOpensIt() {
    ProjectPages f(QStringLiteral("projects"), 900, Json::array({projectJson("p1", "Site du café")}), {},
                   [](ChatFixture& c) {
                     // Only the creation is scripted. The service's list goes on without p9, so
                     // the new project can come only from this answer.
                     c.svc.on("POST", "/api/projects",
                              fake::Response::json({{"project", projectJson("p9", "Vitrine")}}, 201));
                   });
    QTRY_VERIFY(f.shown(QStringLiteral("projet-p1")));
    // The page's own reload answers with the service's list, which this fake leaves without p9.
    QTRY_VERIFY(!f.chat.chat->conversations()->loadingProjects());
    QVERIFY(f.click(QStringLiteral("projet-nouveau")));
    QTRY_VERIFY(f.shown(QStringLiteral("projet-nom")));
    f.setText(QStringLiteral("projet-nom"), QStringLiteral("Vitrine"));
    QVERIFY(f.click(QStringLiteral("projet-enregistrer")));
    // Saving leads to the page of the new project, not back to the list.
    QTRY_COMPARE(f.top()->objectName(), QStringLiteral("page-project"));
    // Placed ahead of p1, which was loaded before it.
    QCOMPARE(f.chat.chat->conversations()->projects().first().id(), QStringLiteral("p9"));
    QCOMPARE(tavro::SnackHost::instance()->message(), QStringLiteral("Project saved"));
  }

  // A reload of the list that set out before a create or a delete from the
  // pages answers late with the list as it was: the change stays.
  void aLateReloadKeepsWhatChangedMeanwhile_data() {
    QTest::addColumn<bool>("create");
    QTest::newRow("create") << true;
    QTest::newRow("delete") << false;
  }
  void aLateReloadKeepsWhatChangedMeanwhile() {
    QFETCH(bool, create);
    // Null projects: the fake service keeps its own list here, so a later reload sees what was
    // created or deleted.
    ProjectPages f(QStringLiteral("projects"), 900, Json());
    QTRY_VERIFY(f.shown(QStringLiteral("projet-p_1")));
    // The reload made on opening has to be over, or it would be mixed up with the one held below
    // and upset the count of requests.
    QTRY_VERIFY(!f.chat.chat->conversations()->loadingProjects());
    const size_t asked = f.sent("GET", "/api/projects");
    // From here on, answers to the list wait until releaseAnswers(), which makes this reload
    // overlap the change.
    f.chat.svc.holdAnswers("GET", "/api/projects");
    f.topController<tavro::ProjectListController>()->reload();
    // The request has reached the service, so its answer belongs to the time before the change.
    QTRY_COMPARE(f.chat.svc.heldAnswers(), 1);
    if (create) {
      QVERIFY(f.click(QStringLiteral("projet-nouveau")));
      QTRY_VERIFY(f.shown(QStringLiteral("projet-nom")));
      f.setText(QStringLiteral("projet-nom"), QStringLiteral("Vitrine"));
      QVERIFY(f.click(QStringLiteral("projet-enregistrer")));
    } else {
      QVERIFY(f.click(QStringLiteral("projet-p_1")));
      QTRY_COMPARE(f.top()->objectName(), QStringLiteral("page-project"));
      // Takes the step that follows the confirmation, without going through the dialog.
      f.topController<tavro::ProjectPageController>()->deleteConfirmed();
      QTRY_COMPARE(tavro::SnackHost::instance()->message(), QStringLiteral("Project deleted"));
    }
    QTRY_COMPARE(f.top()->objectName(), create ? QStringLiteral("page-project") : QStringLiteral("page-projects"));
    // Taken after the change and before the late answer, as the state that must survive it.
    const QStringList before = f.projectNames();
    QCOMPARE(before.contains(QStringLiteral("Vitrine")), create);
    f.chat.svc.releaseAnswers();
    QTRY_VERIFY(!f.chat.chat->conversations()->loadingProjects());
    // Taking over the held list would lose "Vitrine" in one row and bring the deleted project back
    // in the other.
    QCOMPARE(f.projectNames(), before);
    // The held answer was dropped and the list asked for again.
    QCOMPARE(f.sent("GET", "/api/projects"), asked + 2);
  }

  void aReadOnlyProjectOffersOnlyChat() {
    // Not owned, so also marked as shared, and with two files to show that their names stay
    // readable without the button that removes them.
    const Json project = projectJson("p2", "Lancement", false, 2);
    // Opens on the project itself, with no list page involved.
    ProjectPages f(QStringLiteral("project"), 1100, Json::array({project}), QStringLiteral("p2"),
                   [&](ChatFixture& c) {
                     c.svc.on("GET", "/api/projects/p2", fake::Response::json({{"project", project},
                                                                               {"files", project["files"]},
                                                                               {"conversations", Json::array()}}));
                   });
    QTRY_VERIFY(f.shown(QStringLiteral("connaissance-f1")));
    QVERIFY(f.shown(QStringLiteral("projet-lecture-seule")));
    QVERIFY(f.shown(QStringLiteral("projet-partage")));
    QVERIFY(f.shown(QStringLiteral("projet-nouvelle-conversation")));
    // On failure, prints the state of the conversations as a number, to tell a list still loading
    // from one that failed.
    QTRY_VERIFY2(f.shown(QStringLiteral("projet-sans-conversation")),
                 qPrintable(QString::number(int(f.topController<tavro::ProjectPageController>()->conversationsState()))));
    // These belong to the owner of a project. shown() is false for a missing item as well as for a
    // hidden one, so either way of leaving them out passes.
    for (const char* hidden : {"projet-options", "projet-panneau-partage", "projet-modifier", "connaissance-f1-retirer",
                               "projet-ajouter-fichiers"})
      QVERIFY2(!f.shown(QString::fromLatin1(hidden)), hidden);
    // Never asked: the organization only matters to a project of one's own.
    QCOMPARE(f.sent("GET", "/api/organization"), size_t(0));
  }

  void aFullQuotaOpensNoPicker() {
    // Exactly at the limit of 30, so there is no slot left.
    const Json project = projectJson("p1", "Site du café", true, 30);
    ProjectPages f(QStringLiteral("project"), 1100, Json::array({project}), QStringLiteral("p1"),
                   [&](ChatFixture& c) {
                     c.svc.on("GET", "/api/projects/p1", fake::Response::json({{"project", project},
                                                                               {"files", project["files"]},
                                                                               {"conversations", Json::array()}}));
                     // Two answers in order: the first removal is refused, the second accepted.
                     c.svc.onSequence("DELETE", "/api/projects/p1/files/f0",
                                      {fake::Response::error(422, "busy", "Busy"), fake::Response::noContent()});
                   });
    QTRY_VERIFY(f.shown(QStringLiteral("connaissance-f29")));
    auto* page = f.topController<tavro::ProjectPageController>();
    QTRY_VERIFY(f.shown(QStringLiteral("projet-panneau-partage")));
    // The counter is shared by the tests, so it starts again here.
    picks_ = 0;
    QVERIFY(f.click(QStringLiteral("projet-ajouter-fichiers")));
    QTRY_COMPARE(tavro::SnackHost::instance()->message(),
                 QStringLiteral("A project holds at most 30 files. Remove one to add another."));
    // The limit is checked before the picker opens, so the user does not choose files in vain.
    QCOMPARE(picks_, 0);
    // A removal frees a slot at once; its refusal takes it back.
    QVERIFY(f.click(QStringLiteral("connaissance-f0-retirer")));
    // Read right after the click, without waiting, so the slot must be free before the service
    // answers: 30 less the removed one is 29, which leaves 1.
    QCOMPARE(page->fileSlots(), 1);
    // The upload side must see the same free slot, or the page and its uploads would disagree on
    // the limit.
    QCOMPARE(page->uploads()->remaining(), 1);
    // The refusal puts the file back, and the slot is gone again.
    QTRY_COMPARE(page->fileSlots(), 0);
    // Back in its old place at the front, not added at the end.
    QCOMPARE(page->fileList().first().id(), QStringLiteral("f0"));
    // The refusal's snack may come a turn of the event loop after the slot.
    QTRY_COMPARE(tavro::SnackHost::instance()->message(), QStringLiteral("The conversation could not be deleted. Busy"));
    // Accepted the second time: written back into the chat state.
    QVERIFY(f.click(QStringLiteral("connaissance-f0-retirer")));
    // 30 less 1. The count comes from the chat state, so the list of projects is right as well
    // without a reload.
    QTRY_COMPARE(f.chat.chat->conversations()->projects().first().fileTotal(), qint64(29));
    QVERIFY(f.click(QStringLiteral("projet-ajouter-fichiers")));
    // With 29 files one more fits, so the same button now opens the picker.
    QTRY_COMPARE(picks_, 1);
  }

  void aRefusedShareIsPutBack() {
    const Json project = projectJson("p1", "Site du café");
    ProjectPages f(QStringLiteral("project"), 1100, Json::array({project}), QStringLiteral("p1"),
                   [&](ChatFixture& c) {
                     // The first change is refused. The answer to the second still says that the
                     // project is not shared, since projectJson derives that from ownership, yet
                     // the checks below expect it to be shared: the value sent counts, not the one
                     // echoed.
                     c.svc.onSequence("PATCH", "/api/projects/p1",
                                      {fake::Response::error(422, "busy", "Busy"),
                                       fake::Response::json({{"project", projectJson("p1", "Site du café")}})});
                   });
    QTRY_VERIFY(f.shown(QStringLiteral("projet-partager")));
    auto* page = f.topController<tavro::ProjectPageController>();
    page->setSharedValue(true);
    // Checked without waiting: the switch moves at once, and sharing() stays true while the
    // request is under way.
    QVERIFY(page->shared());
    QVERIFY(page->sharing());
    QTRY_VERIFY(!page->sharing());
    // The refusal brings back the value from before the change.
    QVERIFY(!page->shared());
    QCOMPARE(tavro::SnackHost::instance()->message(), QStringLiteral("The changes couldn't be saved. Busy"));
    page->setSharedValue(true);
    QTRY_VERIFY(!page->sharing());
    QVERIFY(page->shared());
    // The chat state follows too, so the list would show the same as the page.
    QVERIFY(f.chat.chat->conversations()->projects().first().sharedWithOrganization());
    QCOMPARE(tavro::SnackHost::instance()->message(), QStringLiteral("Project shared with your organization."));
    // Only the changed field is sent, so a name or text edited elsewhere is not overwritten.
    QVERIFY(f.chat.svc.requestsTo("/api/projects/p1").back().json() == Json({{"shared_with_organization", true}}));
  }

  void aFailedDetailFallsBackToTheTwoLists() {
    const Json project = projectJson("p1", "Site du café");
    ProjectPages f(QStringLiteral("project"), 800, Json::array({project}), QStringLiteral("p1"), [](ChatFixture& c) {
      // The detail request, which normally brings files and conversations together, fails, so the
      // page has to ask for each of them on its own.
      c.svc.on("GET", "/api/projects/p1", fake::Response::error(422, "busy", "Busy"));
      c.svc.on("GET", "/api/projects/p1/files",
               fake::Response::json({{"files", {{{"id", "f7"}, {"name", "plan.txt"}, {"kind", "text"}}}}}));
      // Answers in order: the first, an empty list, is used up before the page asks. The second
      // fails and brings up the retry button, and the third answers the retry. One more request to
      // this path before the page opens would shift them all.
      c.svc.onSequence("GET", "/api/conversations",
                       {fake::Response::json({{"data", Json::array()}}), fake::Response::error(500, "oops", "Down"),
                        fake::Response::json({{"data", {{{"id", "c1"}, {"title", "Nouvelle conversation"}}}}})});
    });
    QTRY_VERIFY(f.shown(QStringLiteral("connaissance-f7")));
    // The files are shown although the conversations failed, so the failure of one list does not
    // hide the other.
    QTRY_VERIFY(f.shown(QStringLiteral("projet-conversations-reessayer")));
    QVERIFY(f.click(QStringLiteral("projet-conversations-reessayer")));
    QTRY_VERIFY(f.shown(QStringLiteral("projet-conversation-c1")));
    auto* page = f.topController<tavro::ProjectPageController>();
    // The service's French default title is shown in the language of the program, while the stored
    // title stays as it was.
    QCOMPARE(page->conversations()->data(page->conversations()->index(0), tavro::ProjectConversationListModel::TitleRole)
                 .toString(),
             QStringLiteral("New conversation"));
  }

  void deletingClosesThePageAndDropsTheProject() {
    const Json project = projectJson("p1", "Site du café");
    // Starts from the list, so that there is a page to return to once the project's own is closed.
    ProjectPages f(QStringLiteral("projects"), 900, Json::array({project}), {}, [](ChatFixture& c) {
      c.svc.on("DELETE", "/api/projects/p1", fake::Response::noContent());
    });
    QTRY_VERIFY(f.shown(QStringLiteral("projet-p1")));
    // The reload of the list's opening is over (the scripted list still holds the project).
    QTRY_VERIFY(!f.chat.chat->conversations()->loadingProjects());
    QVERIFY(f.click(QStringLiteral("projet-p1")));
    QTRY_COMPARE(f.top()->objectName(), QStringLiteral("page-project"));
    f.topController<tavro::ProjectPageController>()->deleteConfirmed();
    QTRY_COMPARE(tavro::SnackHost::instance()->message(), QStringLiteral("Project deleted"));
    QTRY_COMPARE(f.top()->objectName(), QStringLiteral("page-projects"));
    // Going back to the list must not replace or clear the message.
    QCOMPARE(tavro::SnackHost::instance()->message(), QStringLiteral("Project deleted"));
    // The scripted list still holds the project, so an empty state means that no reload brought it
    // back.
    QVERIFY(f.chat.chat->conversations()->projects().isEmpty());
    QTRY_VERIFY(f.shown(QStringLiteral("projets-vide")));
  }

  // Builds the whole chat screen in place of the small window above, to check that it opens the
  // project pages and removes them on the way back.
  void theChatScreenHostsTheProjectPages() {
    ChatFixture chat;
    (void)tavro::test::finish(chat.chat->init());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport Tavro\n"
                      "ThemedWindow { id: root; width: 1100; height: 760; visible: true\n"
                      "  property ChatController chat\n  property alias screen: screen\n"
                      "  ChatScreen { id: screen; anchors.fill: parent; chat: root.chat } }",
                      QUrl(QStringLiteral("qrc:/test/HostWindow.qml")));
    // Null if the QML has errors or its root is no window; the check below then prints the errors.
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(
        component.createWithInitialProperties({{"chat", QVariant::fromValue(chat.chat.get())}})));
    QVERIFY2(window, qPrintable(component.errorString()));
    QObject* screen = window->property("screen").value<QObject*>();
    // A QML function without declared types takes its arguments as QVariant, so both are wrapped,
    // or the call would not find it.
    QMetaObject::invokeMethod(screen, "pushPage", Q_ARG(QVariant, QStringLiteral("projects")),
                              Q_ARG(QVariant, QStringLiteral("Projects")));
    QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("page-projects")));
    QVERIFY(findItem(window->contentItem(), QStringLiteral("pages-projets")));
    // Emits the signal of the back button directly, so it does not matter where the button lies or
    // whether it can be hit.
    QMetaObject::invokeMethod(findItem(window->contentItem(), QStringLiteral("retourPage")), "clicked");
    QTRY_VERIFY(!findItem(window->contentItem(), QStringLiteral("pages-projets")));
    window.reset();
  }

  // Makes eight pictures: two languages, two modes and two pages. Nothing is compared, so they are
  // for looking at, and the test is skipped unless a folder is named.
  void screenshots() {
    const QString folder = qEnvironmentVariable("TAVRO_SCREENSHOT_DIR");
    if (folder.isEmpty()) QSKIP("TAVRO_SCREENSHOT_DIR not set");
    tavro::ThemeController& theme = *tavro::ThemeController::instance();
    Json owned = projectJson("p1", "Site du café", true, 3);
    // One file becomes an image, so that the picture shows two kinds of file.
    owned["files"][1] = {{"id", "f1"}, {"name", "vitrine.png"}, {"kind", "image"}, {"size", 182000}};
    const Json projects = Json::array({owned, projectJson("p2", "Lancement de printemps", false),
                                       projectJson("p3", "Recettes de saison")});
    const Json conversations = Json::array({{{"id", "c1"}, {"title", "Page d'accueil"}, {"updated_at", "2026-12-01T09:00:00Z"}},
                                            {{"id", "c2"}, {"title", "Nouvelle conversation"}, {"updated_at", "2026-12-10T09:00:00Z"}}});
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
      for (const QString& mode : {QStringLiteral("light"), QStringLiteral("dark")}) {
        // Language and theme belong to the whole program and are set before the window is built,
        // so the pages are created with them.
        app_->locale.select(language);
        theme.setMode(mode);
        {
          ProjectPages f(QStringLiteral("projects"), 820, projects);
          QTRY_VERIFY(f.shown(QStringLiteral("projet-p3")));
          // An item counts as shown once it is visible and has a width, so this leaves time for it
          // to be drawn.
          QTest::qWait(300);
          // A name such as projects-list-ar-dark.png. The folder must exist: saving does not
          // create it, and a failure is not reported.
          f.window->grabWindow().save(QDir(folder).filePath(QStringLiteral("projects-list-%1-%2.png").arg(language, mode)));
        }
        {
          ProjectPages f(QStringLiteral("project"), 1000, projects, QStringLiteral("p1"), [&](ChatFixture& c) {
            c.svc.on("GET", "/api/projects/p1", fake::Response::json({{"project", owned}, {"files", owned["files"]},
                                                                      {"conversations", conversations}}));
          });
          // Waits for the last conversation and for the sharing control, which may arrive at
          // different times.
          QTRY_VERIFY(f.shown(QStringLiteral("projet-conversation-c2")));
          QTRY_VERIFY(f.shown(QStringLiteral("projet-partager")));
          QTest::qWait(300);
          f.window->grabWindow().save(QDir(folder).filePath(QStringLiteral("project-page-%1-%2.png").arg(language, mode)));
        }
      }
    }
    // Put back because both settings outlive this test.
    app_->locale.select(QStringLiteral("en"));
    theme.setMode(QStringLiteral("light"));
  }
};

TAVRO_APP_TEST_MAIN(TestProjectPages)
#include "tst_project_pages.moc"
