// The creation workspace's state: tabs (the switch to the preview when the
// writing ends, unless the person chose), the file shown while a reply
// writes and after, reloads of the page, the server stacks' tabs, and the
// zip download against the fake service (one request however often it is
// asked for, where it saved, the failure text).

#include <QSignalSpy>
#include <QTest>

#include "chat/chat_testing.h"
#include "creation/creation_preview_controller.h"
#include "support/notice_spy.h"
#include "util/file_export.h"

using namespace tavro;
using Tab = CreationPreviewController::Tab;
using tavro::test::ChatFixture;

namespace {

// Keeps the files in the order given.
BuildProject projectOf(const QList<std::pair<QString, QString>>& files) {
  QList<ProjectFile> list;
  for (const auto& [path, content] : files) list.append(ProjectFile(path, content));
  return BuildProject(list);
}

// The defaults give a finished creation; live together with a writing path gives one still being
// written. The message id and key are the same in each call, so two setCreation() calls in a row
// stand for two states of one creation.
Creation creationOf(BuildProject project, bool live = false, std::optional<QString> writing = std::nullopt,
                    QList<FileChange> changes = {}) {
  return Creation(Creation::Data{.title = QStringLiteral("Salon"),
                                 .live = live,
                                 .changes = std::move(changes),
                                 .messageId = QStringLiteral("m1"),
                                 .messageKey = QStringLiteral("k1"),
                                 .project = std::move(project),
                                 .writing = std::move(writing)});
}

// index.html gives the creation a page to preview, and app.js a second file to pick or to write.
const QList<std::pair<QString, QString>> kSite{{"index.html", "<h1>Salon</h1>"}, {"app.js", "let a = 1;"}};

}  // namespace

// Each test starts from a fresh controller and feeds it creations directly, or through a chat for
// the zip. The notices are compared as English sentences, the language the l10n member is created
// with.
class TestCreationPreview : public QObject {
  Q_OBJECT

  L10n l10n{QStringLiteral("en")};

 private slots:
  void switchesToPreviewWhenWritingEnds() {
    CreationPreviewController ws;
    // Only a text file so far: no preview yet, so the code shows.
    ws.setCreation(creationOf(projectOf({{"notes.txt", "x"}}), true, "notes.txt"));
    QCOMPARE(ws.shownTab(), Tab::Code);
    ws.setCreation(creationOf(projectOf(kSite)));
    QCOMPARE(ws.shownTab(), Tab::Preview);
    // One load in all: the text file gave no page, so the token first moves with the finished
    // site.
    QCOMPARE(ws.reloadToken(), 1);
    QVERIFY(!ws.document().isEmpty());
  }

  void aPickedTabStaysWhenWritingEnds() {
    CreationPreviewController ws;
    ws.setCreation(creationOf(projectOf(kSite), true, "app.js"));
    // index.html is already there while app.js is being written, so the preview shows before the
    // writing ends.
    QCOMPARE(ws.shownTab(), Tab::Preview);
    // Files is neither the tab shown nor the one the end of writing would choose, so keeping it
    // can only come from the pick.
    ws.pickTab(Tab::Files);
    ws.setCreation(creationOf(projectOf(kSite)));
    QCOMPARE(ws.shownTab(), Tab::Files);
  }

  void followsTheWriterUntilAFileIsPicked() {
    CreationPreviewController ws;
    // The change marked as writing names the same file as the creation's writing path, and it is
    // not the main file, so showing it proves that the view follows the writer.
    const QList<FileChange> changes{FileChange({.path = "index.html"}), FileChange({.path = "app.js", .writing = true})};
    ws.setCreation(creationOf(projectOf(kSite), true, "app.js", changes));
    QCOMPARE(ws.shownPath(), "app.js");
    QVERIFY(ws.shownWriting());
    // Pins the file although app.js is still being written, and brings the Code tab forward.
    ws.openFile("index.html");
    QCOMPARE(ws.shownPath(), "index.html");
    QCOMPARE(ws.shownTab(), Tab::Code);
    // A new version without the picked file falls back to the main file.
    ws.setCreation(creationOf(projectOf({{"index.html", "<p>new</p>"}})));
    ws.openFile("gone.js");
    QCOMPARE(ws.shownPath(), "index.html");
  }

  void reloadsOnlyWhenThePreviewSourceChanges() {
    CreationPreviewController ws;
    ws.setReadiness(CreationPreviewController::Readiness::Ready);
    ws.setCreation(creationOf(projectOf(kSite)));
    QCOMPARE(ws.reloadToken(), 1);
    ws.pickTab(Tab::Code);
    // The same files again in a new Creation object: the token depends on the content of the page,
    // not on the call.
    ws.setCreation(creationOf(projectOf(kSite)));
    QCOMPARE(ws.reloadToken(), 1);
    ws.setCreation(creationOf(projectOf({{"index.html", "<h1>Autre</h1>"}})));
    // The new page counts as a load even though the Code tab is in front, and the picked tab
    // stays.
    QCOMPARE(ws.reloadToken(), 2);
    QCOMPARE(ws.shownTab(), Tab::Code);
    // Reload gives a new token even for the same text.
    ws.reload();
    QCOMPARE(ws.reloadToken(), 3);
    QVERIFY(ws.pageShown());
    // A page that cannot be made leaves the browser off: no more loads.
    ws.pageFailed();
    QVERIFY(!ws.pageShown());
    ws.reload();
    QCOMPARE(ws.reloadToken(), 3);
  }

  void fileRequestOpensTheFileAgain() {
    CreationPreviewController ws;
    // Set before there is any creation: the path is kept and applied when the files arrive.
    ws.setFileToOpen("app.js");
    ws.setCreation(creationOf(projectOf(kSite)));
    QCOMPARE(ws.shownTab(), Tab::Code);
    QCOMPARE(ws.shownPath(), "app.js");
    ws.pickTab(Tab::Preview);
    // The path is still app.js, so setting it again would be no change. A new request number is
    // what asks for the same file once more.
    ws.setFileRequest(1);
    QCOMPARE(ws.shownTab(), Tab::Code);
  }

  void guestServerStackHasOnlyCodeAndFiles() {
    ChatFixture f(true);
    CreationPreviewController ws;
    ws.setChat(f.chat.get());
    ws.setCreation(creationOf(projectOf({{"main.py", "print(1)"}, {"requirements.txt", "flask"}})));
    QVERIFY(!ws.hasPreviewTab());
    QCOMPARE(ws.shownTab(), Tab::Code);
    // Without a preview tab this pick has no effect, and Code stays in front.
    ws.pickTab(Tab::Preview);
    QCOMPARE(ws.shownTab(), Tab::Code);
    QVERIFY(!ws.runCommands().isEmpty() || !ws.runIntro().isEmpty());
  }

  void downloadMakesOneRequestAndSaysWhereItSaved() {
    ChatFixture f;
    QVERIFY(f.sendAndWait("#script creation"));
    const QString key = f.keys().last();
    QList<QByteArray> saved;
    // fileSaver() returns a reference to the saver shared by the whole program, so the former one
    // is kept and put back on the last line.
    const FileSaver previous = fileSaver();
    // Stands in for the system's save dialog and keeps the bytes. The arguments are taken by value
    // so that they live in the coroutine, whereas the capture lives in the lambda object, which
    // therefore has to stay installed until the download has ended.
    fileSaver() = [&saved](QByteArray bytes, QString name, QString, std::optional<QRectF>) -> QCoro::Task<SaveResult> {
      saved << bytes;
      co_return SaveResult{SaveOutcome::saved, QStringLiteral("/home/me/Downloads/") + name};
    };
    CreationPreviewController ws;
    ws.setChat(f.chat.get());
    ws.setMessageKey(key);
    QVERIFY(ws.hasCreation());
    test::NoticeSpy snacks;
    // The second call arrives while the first download is still running and is dropped: one
    // notice, one request and one saved file.
    ws.download();
    ws.download();
    QTRY_COMPARE(snacks.size(), 1);
    QCOMPARE(snacks.texts.first(), "Saved to /home/me/Downloads/salon-lumiere.zip");
    QCOMPARE(f.requests("GET", "/api/messages/"), size_t(1));
    QCOMPARE(saved.size(), 1);
    // The four bytes that open the first entry of a zip file.
    QVERIFY(saved.first().startsWith("PK\x03\x04"));
    QVERIFY(saved.first().contains("Salon Lumi"));
    QVERIFY(!ws.downloading());

    // From here on the zip route answers with a 500. It is replaced after the first download, so
    // both outcomes are seen by the same controller.
    f.svc.on("GET", "/api/messages/[^/]+/creation.zip", fake::Response::error(500, "server_error", "boom"));
    ws.download();
    QTRY_COMPARE(snacks.size(), 2);
    const QString failure = snacks.texts.last();
    // The opening sentence with its space is 21 characters long, so a greater size means that a
    // reason follows it.
    QVERIFY2(failure.startsWith("The download failed. ") && failure.size() > 21, qPrintable(failure));
    QVERIFY(!ws.downloading());
    fileSaver() = previous;
  }

  void downloadWaitsForTheWriting() {
    CreationPreviewController ws;
    ws.setCreation(creationOf(projectOf(kSite), true, "app.js"));
    test::NoticeSpy snacks;
    ws.download();
    // Compared without waiting: the refusal is given within the call, before any request, and no
    // chat is set here.
    QCOMPARE(snacks.size(), 1);
    QCOMPARE(snacks.texts.first(), "The download will be available once the response is complete.");
    QVERIFY(!ws.downloading());
  }
};

QTEST_MAIN(TestCreationPreview)
#include "tst_creation_preview.moc"
