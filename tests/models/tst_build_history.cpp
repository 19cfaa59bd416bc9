/*
 * Checks how a chat's replies become a numbered history of creations, each with its file changes
 * and the project it leads to. buildHistory folds a whole message list in order, while foldAnswer
 * applies one parsed answer to a given project, which lets limits, titles and liveness be tested
 * without a chat. Small helpers build replies as fenced text and describe histories as short
 * strings, so a table row can state its full expected result. The last test calls buildHistory
 * repeatedly on a changing list, and there the order of calls matters, since each result is
 * compared with the first.
 */
#include <QTest>

#include "models/build_history.h"
#include "models/chat_message.h"

using tavro::BuildHistory;
using tavro::BuildProject;
using tavro::ChatMessage;
using tavro::Creation;
using tavro::CreationKind;
using tavro::FileChange;
using tavro::FileChangeKind;
using tavro::ProjectFile;

// Makes the types known to Qt's meta-type system, as the data tables below carry them in columns.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(tavro::ChatMessage)
Q_DECLARE_METATYPE(tavro::CreationKind)

namespace {

// An empty info gives "``` file=a.js", which still holds a path. The three values go in through
// one arg call, so a "%1" inside the content would stay as written.
QString block(const QString& path, const QString& content, const QString& info = QString()) {
  return QStringLiteral("```%1 file=%2\n%3\n```\n").arg(info, path, content);
}

// The missing file attribute is what makes this a legacy page rather than a file.
QString legacy(const QString& html) { return QStringLiteral("```html\n%1\n```\n").arg(html); }

// The role is left at its default, which the history has to treat as the assistant's for these
// tests to pass.
ChatMessage reply(const QString& id, const QString& content, const QString& status = QStringLiteral("complete")) {
  return ChatMessage({.id = id, .content = content, .status = status});
}

ChatMessage user(const QString& id) { return ChatMessage({.id = id, .role = "user", .content = "Make it"}); }

/// "path:kind:lines", with ":writing" for an open file.
QString describe(const FileChange& change) {
  QString out = QStringLiteral("%1:%2:%3").arg(change.path(), tavro::keyOf(change.kind())).arg(change.lines());
  return change.writing() ? out + QStringLiteral(":writing") : out;
}

/// "version key change change..." per creation.
QStringList describe(const BuildHistory& history) {
  QStringList out;
  for (const Creation& creation : history.creations()) {
    // The key must stay the second word, because versions() cuts it out again to check lastKey().
    QStringList parts{QString::number(creation.version()), creation.messageKey()};
    for (const FileChange& change : creation.changes()) parts << describe(change);
    out << parts.join(u' ');
  }
  return out;
}

BuildProject projectOf(const QStringList& paths, const QString& content = QStringLiteral("x")) {
  QList<ProjectFile> files;
  for (const QString& path : paths) files.append(ProjectFile(path, content));
  return BuildProject(files);
}

// The text must contain at least one file, deletion or legacy page. Otherwise there is no build to
// dereference.
tavro::AnswerBuild buildOf(const QString& text, bool live = false) { return *tavro::parseAnswer(text, live).build(); }

}  // namespace

class TestBuildHistory : public QObject {
  Q_OBJECT

 private slots:
  void versions_data() {
    QTest::addColumn<QList<ChatMessage>>("messages");
    QTest::addColumn<QStringList>("creations");
    QTest::addColumn<QStringList>("project");

    QTest::newRow("a second reply modifies one file")
        << QList{user("u1"), reply("a1", block("index.html", "<p>\n</p>") + block("style.css", "p {}")), user("u2"),
                 reply("a2", "Better:\n" + block("style.css", "p {\n}"))}
        << QStringList{"1 a1 index.html:added:2 style.css:added:1", "2 a2 style.css:modified:2"}
        << QStringList{"index.html", "style.css"};
    // Reply a2 changes nothing, so it makes no creation and a3 gets version 2, not 3.
    QTest::newRow("deleting a missing file makes nothing and takes no number")
        << QList{reply("a1", block("index.html", "x")), reply("a2", "```delete file=nope.js\n```"),
                 reply("a3", block("a.css", "y"))}
        << QStringList{"1 a1 index.html:added:1", "2 a3 a.css:added:1"} << QStringList{"index.html", "a.css"};
    // The page takes the place of index.html and the other four files are listed as deleted, with
    // the line counts they had: d.md held "x\ny", hence 2.
    QTest::newRow("a legacy page replaces the whole project")
        << QList{reply("a1", block("index.html", "x") + block("a.css", "x") + block("b.js", "x") + block("c.js", "x") +
                                 block("d.md", "x\ny")),
                 reply("a2", legacy("<p>new</p>"))}
        << QStringList{"1 a1 index.html:added:1 a.css:added:1 b.js:added:1 c.js:added:1 d.md:added:2",
                       "2 a2 index.html:modified:1 a.css:deleted:1 b.js:deleted:1 c.js:deleted:1 d.md:deleted:2"}
        << QStringList{"index.html"};
    QTest::newRow("a stopped or failed reply makes nothing")
        << QList{reply("a1", block("a.js", "x"), "cancelled"), reply("a2", block("b.js", "x"), "error"),
                 reply("a3", block("c.js", "x"))}
        << QStringList{"1 a3 c.js:added:1"} << QStringList{"c.js"};
    // The unfinished reply is listed as version 2, but the project later replies build on still
    // holds a.js alone.
    QTest::newRow("a streaming reply shows its version but is no base")
        << QList{reply("a1", block("a.js", "x")), reply("a2", block("b.css", "y") + "```js file=c.js\nz", "streaming")}
        << QStringList{"1 a1 a.js:added:1", "2 a2 b.css:added:1 c.js:added:1:writing"} << QStringList{"a.js"};
    // x.js did not exist before the reply and does not after it, so no change is listed. a.js did
    // exist, so its deletion is.
    QTest::newRow("a file added and deleted in one reply leaves no trace")
        << QList{reply("a1", block("a.js", "x")), reply("a2", block("x.js", "1") + "```delete file=x.js\n```\n" +
                                                                  block("b.js", "2") + "```delete file=a.js\n```\n")}
        << QStringList{"1 a1 a.js:added:1", "2 a2 b.js:added:1 a.js:deleted:1"} << QStringList{"b.js"};
    // Changes compare the state before and after the reply: a.js is listed once, with the 3 lines
    // of its last text, at the place where it was first written.
    QTest::newRow("a path written twice keeps its first place")
        << QList{reply("a1", block("a.js", "1")),
                 reply("a2", block("a.js", "2\n2") + block("b.js", "x") + block("a.js", "3\n3\n3"))}
        << QStringList{"1 a1 a.js:added:1", "2 a2 a.js:modified:3 b.js:added:1"} << QStringList{"a.js", "b.js"};
    QTest::newRow("prose-only replies and refused paths make nothing")
        << QList{reply("a1", "Hello"), reply("a2", block("../x.js", "x")), reply("a3", block("ok.js", "x"))}
        << QStringList{"1 a3 ok.js:added:1"} << QStringList{"ok.js"};
  }

  void versions() {
    QFETCH(QList<ChatMessage>, messages);
    QFETCH(QStringList, creations);
    QFETCH(QStringList, project);
    const BuildHistory history = tavro::buildHistory(messages);
    QCOMPARE(describe(history), creations);
    QCOMPARE(history.project().paths(), project);
    // The last key is that of the newest creation, even when its reply is still streaming, as in
    // the row where a2 is not yet part of the project.
    if (!creations.isEmpty()) QCOMPARE(history.lastKey().value_or(QString()), creations.last().section(u' ', 1, 1));
  }

  void sameContentTwiceKeepsTheSecond() {
    // Both texts have the same length and line count, so only a look at the content itself tells
    // that the second one won.
    const auto result = tavro::foldAnswer(BuildProject::empty(), buildOf(block("a.js", "1") + block("a.js", "2")),
                                          false, std::nullopt, "k", 1);
    QCOMPARE(result.project.file("a.js")->content(), QStringLiteral("2"));
  }

  void streamingThenFinished() {
    const auto first = reply("a1", block("a.js", "x"));
    const auto streaming = reply("local-a2", block("b.css", "y") + "```js file=c.js\nz", "streaming");
    BuildHistory history = tavro::buildHistory({first, streaming});
    // This pointer is read only before history is assigned anew below; later checks ask the new
    // history again.
    const Creation* live = history.creationOf(streaming);
    QVERIFY(live && live->live());
    QCOMPARE(live->writing().value_or(QString()), QStringLiteral("c.js"));
    // The "local-" id is not reported as a message id, unlike "a3" further down.
    QVERIFY(!live->messageId());
    // The creation's own project already shows the half-written c.js, while the history's project
    // leaves the whole streaming reply out.
    QCOMPARE(live->project().paths(), (QStringList{"a.js", "b.css", "c.js"}));
    QVERIFY(!history.project().contains("c.js"));

    // The added fence closes c.js and the new status ends the reply, so its files now become the
    // base for a3.
    const auto done = streaming.copyWith({.content = streaming.content() + "\n```\n", .status = "complete"});
    const auto next = reply("a3", block("d.js", "w"));
    history = tavro::buildHistory({first, done, next});
    QVERIFY(!history.creationOf(done)->live());
    QVERIFY(!history.creationOf(done)->writing());
    QCOMPARE(history.creationOf(next)->version(), 3);
    QCOMPARE(history.creationOf(next)->messageId().value_or(QString()), QStringLiteral("a3"));
    QCOMPARE(history.project().paths(), (QStringList{"a.js", "b.css", "c.js", "d.js"}));
  }

  // Liveness depends on the kind of block as well as on the live flag. A closed legacy page is
  // finished although its reply still streams; a closed file block is not, as more files can
  // follow.
  void legacyLiveness() {
    const auto closed =
        tavro::foldAnswer(BuildProject::empty(), buildOf(legacy("<p>a</p>"), true), true, std::nullopt, "k", 1);
    QVERIFY(!closed.creation->live());
    const auto open =
        tavro::foldAnswer(BuildProject::empty(), buildOf("```html\n<p>a", true), true, std::nullopt, "k", 1);
    QVERIFY(open.creation->live());
    QCOMPARE(open.creation->writing().value_or(QString()), QStringLiteral("index.html"));
    const auto files =
        tavro::foldAnswer(BuildProject::empty(), buildOf(block("a.js", "x"), true), true, std::nullopt, "k", 1);
    QVERIFY(files.creation->live());
  }

  // A project holds at most 60 files. At the cap a new path is refused, but the same reply can
  // still change f7.js, which takes no extra place.
  void fileCap() {
    QStringList paths;
    for (int i = 0; i < 60; ++i) paths << QStringLiteral("f%1.js").arg(i);
    const BuildProject full = projectOf(paths);
    const auto result =
        tavro::foldAnswer(full, buildOf(block("new.js", "n") + block("f7.js", "changed")), false, std::nullopt, "k", 2);
    QCOMPARE(result.project.length(), 60);
    QVERIFY(!result.project.contains("new.js"));
    QCOMPARE(result.creation->changes().size(), 1);
    QCOMPARE(result.creation->changes().first().path(), QStringLiteral("f7.js"));
    // Blocks apply in the order they are written, so deleting f1.js first brings the count to 59
    // and makes room for new.js.
    const auto afterDelete = tavro::foldAnswer(full, buildOf("```delete file=f1.js\n```\n" + block("new.js", "n")),
                                               false, std::nullopt, "k", 2);
    QVERIFY(afterDelete.project.contains("new.js"));
  }

  // The cap is 1048576 bytes, that is 1024 × 1024. The project already holds 1048000, so 576 more
  // just fit and 577 do not.
  void byteCap_data() {
    QTest::addColumn<int>("added");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("one byte over") << 577 << false;
    QTest::newRow("exactly the cap") << 576 << true;
  }

  void byteCap() {
    QFETCH(int, added);
    QFETCH(bool, accepted);
    const BuildProject big({ProjectFile("big.txt", QString(1048000, u'a'))});
    const auto result =
        tavro::foldAnswer(big, buildOf(block("b.txt", QString(added, u'b'))), false, std::nullopt, "k", 2);
    QCOMPARE(result.project.contains("b.txt"), accepted);
    QCOMPARE(result.creation.has_value(), accepted);
    // With its only file refused, the reply makes no creation and hands back the project as it
    // was.
    if (!accepted) QVERIFY(result.project == big);
    // Multi-byte text counts by its UTF-8 length, and a smaller replacement always fits.
    const auto wide =
        tavro::foldAnswer(big, buildOf(block("c.txt", QString(300, QChar(0x00e9)))), false, std::nullopt, "k", 2);
    QVERIFY(!wide.project.contains("c.txt"));
    const auto smaller =
        tavro::foldAnswer(big, buildOf(block("big.txt", QString(10, u'c'))), false, std::nullopt, "k", 2);
    // The old content stops counting once it is replaced, so 10 bytes remain rather than 1048010.
    QCOMPARE(smaller.project.bytes(), 10);
  }

  // The jsonSource column says whether the preview is fed the project's files as JSON instead of
  // other source text.
  void titlesAndKinds_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("title");
    QTest::addColumn<CreationKind>("kind");
    QTest::addColumn<bool>("jsonSource");
    // The entity in the title is decoded, and the form is enough to make the page an app.
    QTest::newRow("page with a form is an app") << block("index.html", "<title>Budget &amp; Co</title><form></form>")
                                                << "Budget & Co" << CreationKind::app << false;
    // The button is found inside script text and whatever its letter case. Without a title
    // element, the first heading names the creation.
    QTest::newRow("a script with a button is an app")
        << block("index.html", "<h1>Hi</h1>") + block("app.js", "el.innerHTML = '<Button>'") << "Hi"
        << CreationKind::app << false;
    // index.html has no title or heading, so the title comes from the other page.
    QTest::newRow("plain page is a site")
        << block("index.html", "<p>no title</p>") + block("about.html", "<title>About us</title>") << "About us"
        << CreationKind::site << false;
    QTest::newRow("react root") << block("index.html", "<div id=root>") + block("main.jsx", "ReactDOM.createRoot(x)")
                                << "" << CreationKind::app << true;
    QTest::newRow("vue without signals") << block("index.html", "<div>") + block("App.vue", "<template/>") << ""
                                         << CreationKind::site << true;
    QTest::newRow("python takes the README title") << block("main.py", "print()") + block("README.md", "# Weather bot")
                                                   << "Weather bot" << CreationKind::project << false;
    // The title is made from the package name, with the underscore turned into a blank and the
    // first letter raised.
    QTest::newRow("flutter is an app") << block("pubspec.yaml", "name: my_app") + block("lib/main.dart", "void main")
                                       << "My app" << CreationKind::app << false;
  }

  void titlesAndKinds() {
    QFETCH(QString, reply);
    QFETCH(QString, title);
    QFETCH(CreationKind, kind);
    QFETCH(bool, jsonSource);
    const auto result = tavro::foldAnswer(BuildProject::empty(), buildOf(reply), false, QString("m1"), "k", 1);
    const Creation& creation = *result.creation;
    QCOMPARE(creation.title(), title);
    QCOMPARE(creation.kind(), kind);
    QCOMPARE(creation.previewSource() == creation.project().filesJson(), jsonSource);
    // Only web projects must have a preview document, which is then also their source. A python
    // project must have an empty source.
    if (creation.project().stack() == tavro::ProjectStack::web) {
      QCOMPARE(creation.previewSource(), creation.previewDocument());
      QVERIFY(!creation.previewDocument().isEmpty());
    }
    if (creation.project().stack() == tavro::ProjectStack::python) QVERIFY(creation.previewSource().isEmpty());
  }

  void directCreation() {
    // A creation built from just these fields gets version 1, the single() project and no changes,
    // hence 0 lines.
    const Creation creation({.title = "Demo", .kind = CreationKind::site, .live = false});
    QCOMPARE(creation.version(), 1);
    QVERIFY(creation.project() == BuildProject::single());
    QCOMPARE(creation.lines(), 0);
    // a.js is rewritten with 3 lines and b.js, which had 2, is deleted. Both counts give 3, so
    // deleted lines add nothing.
    const auto result = tavro::foldAnswer(projectOf({"a.js", "b.js"}, "1\n2"),
                                          buildOf(block("a.js", "1\n2\n3") + "```delete file=b.js\n```\n"), false,
                                          std::nullopt, "k", 2);
    QCOMPARE(result.creation->writtenLines(), 3);
    QCOMPARE(result.creation->lines(), 3);
  }

  void incrementalFoldReusesEveryEarlierCreation() {
    QList<ChatMessage> messages;
    // Reply i sits at index 2i + 1 and writes one of four files in turn, so a4 and a8 both
    // overwrite the f0.js of a0. With the streaming reply after them there are 11 creations.
    for (int i = 0; i < 10; ++i) {
      messages << user(QStringLiteral("u%1").arg(i))
               << reply(QStringLiteral("a%1").arg(i), block(QStringLiteral("f%1.js").arg(i % 4), QString::number(i)));
    }
    messages << reply("local-a99", "```js file=f9.js\nx", "streaming");
    const BuildHistory before = tavro::buildHistory(messages);
    QCOMPARE(before.creations().size(), 11);

    const BuildHistory again = tavro::buildHistory(messages);
    // Unchanged messages must give back creations equal to the first ones, the streaming one
    // included.
    for (qsizetype i = 0; i < 11; ++i) QVERIFY(again.creations().at(i) == before.creations().at(i));
    QVERIFY(again.project() == before.project());

    // Only the last message grows, from "x" to "xy", so the ten creations before it must be kept
    // and only the last one replaced.
    messages.last() = messages.last().copyWith({.content = messages.last().content() + "y"});
    const BuildHistory after = tavro::buildHistory(messages);
    for (qsizetype i = 0; i < 10; ++i) QVERIFY(after.creations().at(i) == before.creations().at(i));
    QVERIFY(!(after.creations().last() == before.creations().last()));
    QCOMPARE(after.creations().last().project().file("f9.js")->content(), QStringLiteral("xy"));
    // Unchanged files are shared between versions, not copied.
    QVERIFY(after.creations().last().project().file("f0.js")->sameAs(*before.project().file("f0.js")));

    // An edit refolds from the edited reply on and keeps what comes before it.
    messages[9] = messages[9].copyWith({.content = block("f0.js", "edited")});
    const BuildHistory edited = tavro::buildHistory(messages);
    for (qsizetype i = 0; i < 4; ++i) QVERIFY(edited.creations().at(i) == before.creations().at(i));
    // From a8 on the files hold the same text as before, since a8 writes f0.js again. Those
    // creations must differ all the same, so == tells a refolded creation from a kept one and not
    // just its contents.
    for (qsizetype i = 4; i < 11; ++i) QVERIFY(!(edited.creations().at(i) == before.creations().at(i)));
    // The edited reply keeps its place in the numbering: four creations come before it, so it
    // stays version 5.
    QCOMPARE(edited.creations().at(4).version(), 5);
    QCOMPARE(edited.creations().at(4).changes().first().path(), QStringLiteral("f0.js"));
  }
};

QTEST_GUILESS_MAIN(TestBuildHistory)
#include "tst_build_history.moc"
