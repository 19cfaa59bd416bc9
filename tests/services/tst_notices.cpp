// Refusals of the service met by the sidebar, publishing, the projects pages
// and attachments reach the screen by one route: `Notices.failed` with the
// catalog text of the operation; 401 and 419 stay silent.

#include <algorithm>
#include <QSignalSpy>
#include <QTest>

#include "attachments/attachment_file_controller.h"
#include "chat/chat_testing.h"
#include "l10n/app_localizations.h"
#include "services/notice_controller.h"
#include "projects/project_form_controller.h"
#include "publishing/publication_sheet_controller.h"
#include "sidebar/sidebar_controller.h"
#include "support/notice_spy.h"

using tavro::ApiError;
using tavro::AppLocalizations;
using tavro::test::ChatFixture;
using tavro::test::finish;
using tavro::test::runUntil;
namespace fake = tavro::fake;

namespace {

// The reply is complete and carries one whole HTML page in a fenced html block, which makes "m_b2"
// a message the republish case can act on.
fake::Json pageReply(const std::string& id) {
  return {{"id", id},
          {"role", "assistant"},
          {"status", "complete"},
          {"created_at", "2026-12-14T10:00:00Z"},
          {"content",
           "Voici :\n\n```html\n<!doctype html><html><head><title>Pain</title></head>"
           "<body><h1>Pain</h1></body></html>\n```\n"}};
}

// A conversation "c_b" whose last reply made a page, opened.
void openPageConversation(ChatFixture& f) {
  {
    // The store is shared with the running service, so it is changed under the service's lock. The
    // inner block ends before the conversation is opened, so the lock is not held while that
    // request waits for its answer.
    std::lock_guard lock(f.svc.state().lock());
    // Takes the first account without checking for an empty map, so the store must already hold
    // one when this is called.
    fake::AccountContent& a = f.svc.state().slot<fake::ContentStore>().accounts.begin()->second;
    a.conversations.push_back({{"id", "c_b"},
                               {"title", "Boulangerie"},
                               {"updated_at", "2026-12-14T10:00:00Z"},
                               {"starred", false},
                               {"project_id", nullptr},
                               {"unread", false}});
    // The page must be in the last message: the user's question comes first, then the reply "m_b2"
    // that the publication sheet is later pointed at.
    a.messages["c_b"] = {{{"id", "m_b1"},
                          {"role", "user"},
                          {"content", "Une page"},
                          {"status", "complete"},
                          {"created_at", "2026-12-14T09:00:00Z"}},
                         pageReply("m_b2")};
  }
  (void)finish(f.chat->opener()->openConversation(QStringLiteral("c_b")));
}

// Starts the operation named `source` against `f`; the objects it needs live in `keep`.
void startOperation(const QString& source, ChatFixture& f, std::vector<std::unique_ptr<QObject>>& keep) {
  // The three sidebar operations share one controller set-up. Any sidebar name other than rename
  // or star falls to the last branch and deletes, so a new sidebar row needs its own branch here.
  if (source.startsWith(u"sidebar")) {
    auto sidebar = std::make_unique<tavro::SidebarController>();
    sidebar->setChat(f.chat.get());
    if (source == u"sidebar rename")
      sidebar->rename(QStringLiteral("c_b"), QStringLiteral("Pains"));
    else if (source == u"sidebar star")
      sidebar->toggleStar(QStringLiteral("c_b"), true);
    else
      sidebar->remove(QStringLiteral("c_b"));
    // The operation is still waiting for its answer when this function returns. Handing the
    // controller to `keep` lets it live until the test ends; destroyed here, it could not report
    // the refusal.
    keep.push_back(std::move(sidebar));
  } else if (source == u"republish") {
    auto sheet = std::make_unique<tavro::PublicationSheetController>();
    sheet->setPublications(f.chat->publications());
    sheet->setMessages(f.chat->messages());
    // The sheet gets its publications, messages and message key before `republish`, which takes no
    // arguments and so works from what was set.
    sheet->setMessageKey(QStringLiteral("m_b2"));
    sheet->republish();
    keep.push_back(std::move(sheet));
  } else if (source == u"project save") {
    auto form = std::make_unique<tavro::ProjectFormController>();
    form->setConversations(f.chat->conversations());
    form->save(QStringLiteral("Recettes"), QString(), QString());
    keep.push_back(std::move(form));
  } else if (source == u"attachment download") {
    auto file = std::make_unique<tavro::AttachmentFileController>();
    file->setApi(&f.chat->api());
    // The id gives the path the test refuses: "up_1" is asked for as GET /api/uploads/up_1, so the
    // two must change together.
    file->setUploadId(QStringLiteral("up_1"));
    file->setName(QStringLiteral("notes.pdf"));
    file->setKind(QStringLiteral("document"));
    file->saveGenerated(nullptr);
    keep.push_back(std::move(file));
  }
}

// The catalog's sentence for a refusal told "Busy" by the service.
QString expectedText(const QString& source) {
  // Delete, republish and download have a sentence of their own. Rename, star and project save
  // share the last return, so an unknown source would also be expected to read as a failed save.
  const AppLocalizations& l10n = AppLocalizations::of();
  const QString busy = QStringLiteral("Busy");
  if (source == u"sidebar delete") return l10n.deleteFailed(busy);
  if (source == u"republish") return l10n.publishFailed(busy);
  if (source == u"attachment download") return l10n.downloadFailed(busy);
  return l10n.saveFailed(busy);
}

}  // namespace

// Each data row runs one operation against a fresh fixture and a fresh notice spy, so failures
// counted in one row cannot come from another.
class TestNotices : public QObject {
  Q_OBJECT

  std::unique_ptr<tavro::L10n> l10n_;

 private slots:
  // Held for the life of the test object, so the controllers and `expectedText` word their
  // sentences from the same English catalog.
  void initTestCase() { l10n_ = std::make_unique<tavro::L10n>(QStringLiteral("en")); }

  void refusalsReachTheOneNotice_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    const QList<std::tuple<const char*, const char*, const char*>> sources = {
        {"sidebar rename", "PATCH", "/api/conversations/c_b"},
        {"sidebar star", "PATCH", "/api/conversations/c_b"},
        {"sidebar delete", "DELETE", "/api/conversations/c_b"},
        {"republish", "POST", "/api/messages/m_b2/publish"},
        {"project save", "POST", "/api/projects"},
        {"attachment download", "GET", "/api/uploads/up_1"},
    };
    // Six operations with three statuses give 18 rows, named like "sidebar star, 401". The body
    // tells rows apart by the source text, which must match the names tested in `startOperation`
    // and `expectedText`.
    for (const auto& [source, method, path] : sources)
      for (const int status : {409, 401, 419})
        QTest::addRow("%s, %d", source, status)
            << QString::fromLatin1(source) << QString::fromLatin1(method) << QString::fromLatin1(path) << status;
  }
  void refusalsReachTheOneNotice() {
    QFETCH(QString, source);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    ChatFixture f;
    QVERIFY(finish(f.chat->conversations()->loadConversations()).done);
    openPageConversation(f);
    // The refusal is installed after the conversation has opened, so the set-up gets ordinary
    // answers and the operation under test is what meets the error.
    f.svc.on(method.toStdString(), path.toStdString(), fake::Response::error(status, "busy", "Busy"));
    tavro::test::NoticeSpy notices;
    std::vector<std::unique_ptr<QObject>> keep;

    // Its own method: opening the conversation already read the same path.
    const auto sent = [&] {
      return std::ranges::count_if(f.svc.requestsTo(path.toStdString()),
                                   [&](const fake::Request& r) { return r.method == method.toStdString(); });
    };
    startOperation(source, f, keep);
    // Waits until the service has seen the first request. Were the route replaced sooner, a 401
    // row could have its first request answered with 409, and two failures would be told instead
    // of one.
    QVERIFY(runUntil([&] { return sent() > 0; }));
    if (status != 409) {
      // Silent, the session having signed out: the same operation refused
      // otherwise afterwards is the only one told.
      f.svc.on(method.toStdString(), path.toStdString(), fake::Response::error(409, "busy", "Busy"));
      // Adds a second controller to `keep` beside the first. In a 401 row the first attempt gets
      // 401 and this one 409, so exactly one failure is expected below.
      startOperation(source, f, keep);
    }
    QVERIFY(runUntil([&] { return !notices.failures.isEmpty(); }));
    // Gives a second, unwanted notice time to arrive. Without this pause the count of 1 could be
    // checked too early to catch a duplicate.
    tavro::test::settle();
    QCOMPARE(notices.failures.size(), 1);
    QCOMPARE(notices.texts, QStringList{expectedText(source)});
    const ApiError& error = notices.failures.first();
    // The reported error carries the catalog sentence in place of the bare "Busy", while its code
    // and status are still those the service sent.
    QCOMPARE(error.message(), expectedText(source));
    QCOMPARE(error.code(), QStringLiteral("busy"));
    QCOMPARE(error.status(), 409);
  }

  // A failure that belongs to one control stays that control's: a refused
  // project name shows under its field and nothing reaches the notices.
  void aRefusedNameStaysUnderItsField() {
    ChatFixture f;
    // A 422 whose `errors` names the field "name" is what ties the refusal to that control;
    // compare the 409 without field errors in the test above.
    f.svc.on("POST", "/api/projects",
             fake::Response::json({{"message", "Taken"}, {"errors", {{"name", {"Taken"}}}}}, 422));
    tavro::test::NoticeSpy notices;
    tavro::ProjectFormController form;
    form.setConversations(f.chat->conversations());
    form.save(QStringLiteral("Recettes"), QString(), QString());
    QVERIFY(runUntil([&] { return !form.nameError().isEmpty(); }));
    // The field error shows first, so the test waits a little longer before concluding that no
    // notice followed it.
    tavro::test::settle();
    QVERIFY2(notices.isEmpty(), qPrintable(notices.texts.join(u'|')));
  }

  // Outcomes and failures without a service answer come as worded texts.
  void informingShowsTheTextOnTheSnackBarHost() {
    tavro::test::NoticeSpy notices;
    QSignalSpy informed(tavro::NoticeController::instance(), &tavro::NoticeController::informed);
    tavro::NoticeController::instance()->inform(QStringLiteral("Copied."));
    // An empty text is dropped: two calls are made, yet `informed` fires once and the spy holds
    // just "Copied."
    tavro::NoticeController::instance()->inform(QString());
    QCOMPARE(informed.size(), 1);
    QCOMPARE(notices.texts, QStringList{QStringLiteral("Copied.")});
    QVERIFY(notices.failures.isEmpty());
  }
};

QTEST_MAIN(TestNotices)
#include "tst_notices.moc"
