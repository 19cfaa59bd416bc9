// The workspace and device views of a reply offscreen, over a chat state
// against the fake service and a real temporary folder: the folder
// activity's wording, proposed changes applied, undone and applied again
// through the card and the diff pane, a protected file's failure in the
// snack, a device consent, the code runs' copy, and the folder chip.

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include "l10n/l10n.h"
#include "chat/chat_testing.h"
#include "services/locale_controller.h"
#include "support/copied_texts.h"
#include "support/screen_fixture.h"
#include "theme/theme_controller.h"
#include "util/clipboard.h"
#include "util/snack_host.h"
#include "workspace/workspace_fs_io.h"
#include "workspace/workspace_picker.h"

using tavro::ChatMessage;
using tavro::Json;
using tavro::test::ChatFixture;
using tavro::test::findItem;
using tavro::test::finish;
using tavro::test::runUntil;
namespace fake = tavro::fake;

namespace {

// The window takes its data through two properties, chatState and record, set from C++. The chip
// reads only the chat state, while the message view also gets the record wrapped in a MessageRow.
// Mirroring follows the application's layout direction and is inherited, so a right-to-left
// language turns the whole window.
const char* const kViewsWindow = R"(
import QtQuick
import QtQuick.Controls
import Tavro
ThemedWindow {
    id: win
    width: 1100
    height: 900
    visible: true
    LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true
    property ChatController chatState
    property var record
    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 40
        Column {
            id: column
            x: 24
            y: 20
            width: 720
            spacing: 16
            WorkspaceFolderChip { chat: win.chatState }
            MessageView {
                width: parent.width
                chat: win.chatState
                row: MessageRow { message: win.record }
            }
        }
    }
    SnackBar {}
}
)";

fake::SseEvent workspaceSse(const std::string& name, const Json& data) { return {.event = name, .data = data.dump()}; }

/// A chat state with the folder feature on and c_1 open, a folder picked by
/// the test, and the reply view in a window that follows the cached reply.
struct ViewsWindow {
  // Members are destroyed in reverse order, so the folder declared first is removed last, once the
  // chat and the engine that may still use it are gone.
  QTemporaryDir dir;
  // Copied before the constructor body replaces the process-wide picker, so the destructor can put
  // the same one back.
  tavro::WorkspaceFolderPicker desktopPicker = tavro::workspaceFolderPicker();
  ChatFixture chat;
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
  // The local key of the message on show, set by show(). The row signals look the message up again
  // by this key.
  QString key;

  // The picker and the routes are set before init() and openConversation() run, so whatever these
  // two ask for already finds its answer. The window comes last, over a chat that is ready.
  ViewsWindow() {
    const QString root = dir.path();
    // Any call opens the temporary folder and ignores the argument, so no dialog appears. The
    // coroutine reads root through the closure held by the picker, so the picker must not be
    // replaced while a call is still running.
    tavro::workspaceFolderPicker() = [root](std::optional<QString>) -> QCoro::Task<tavro::WorkspaceFsPtr> {
      co_return tavro::IoWorkspaceFs::open(root);
    };
    chat.svc.on("GET", "/api/ai/features", fake::Response::json({{"workspace", true}}));
    // The id m_a is the one replyStart() gives the assistant message, and the two must stay the
    // same. The pattern accepts any change id, so ch1, ch2 and ch3 share this route.
    chat.svc.on("POST", "/api/messages/m_a/changes/([^/]+)", fake::Response::json({{"ok", true}}));
    chat.svc.on("POST", "/api/messages/m_a/tool-results", fake::Response::json({{"ok", true}}));
    (void)finish(chat.chat->init());
    (void)finish(chat.chat->opener()->openConversation(QStringLiteral("c_1")));
    // Needed before setData(), which compiles the source and has to find the Tavro module among
    // the resources.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(kViewsWindow, QUrl(QStringLiteral("qrc:/test/WorkspaceViewsWindow.qml")));
    window.reset(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) qWarning("%s", qPrintable(component.errorString()));
    // The window gets a plain pointer while the fixture keeps the ownership, so the window must
    // not outlive the chat.
    window->setProperty("chatState", QVariant::fromValue(chat.chat.get()));
    // The shown message follows its row in the open conversation.
    const auto reshow = [this] {
      // The message is read afresh from the chat, since the window holds a copy that does not
      // change by itself. When the lookup finds nothing, the window stays as it is.
      if (const auto cached = chat.chat->messageByKey(key)) show(*cached);
    };
    tavro::MessageListModel* rows = chat.chat->messages();
    // The window is the context object of all three connections, so they end with it and reshow
    // cannot run on a window already destroyed. It also lets a test drop them all by naming the
    // window as receiver.
    QObject::connect(rows, &QAbstractItemModel::dataChanged, window.get(), reshow);
    QObject::connect(rows, &QAbstractItemModel::rowsInserted, window.get(), reshow);
    QObject::connect(rows, &QAbstractItemModel::modelReset, window.get(), reshow);
  }
  // The window goes first, while the chat its bindings read still exists. Without the second step
  // the picker would go on opening a folder that the temporary directory has removed.
  ~ViewsWindow() {
    window.reset();
    tavro::workspaceFolderPicker() = desktopPicker;
  }

  void show(const ChatMessage& message) {
    // The key is stored along with the record, so the next row signal refreshes this message and
    // not the one shown before. The QVariant holds a copy of the message.
    key = message.localKey();
    window->setProperty("record", QVariant::fromValue(message));
  }
  /// Sends a message whose reply streams these events, and shows the reply.
  bool reply(std::vector<fake::SseEvent> events) {
    // The route is set before the question is sent, because the events are the answer to that very
    // request. A failed send returns false and leaves the window's record untouched.
    chat.svc.on("POST", "/api/conversations/c_1/messages", fake::Response::events(std::move(events)));
    if (!chat.sendAndWait(QStringLiteral("Question"))) return false;
    // The reply is fetched by its local key, not by the id m_a that the start event gives it.
    show(chat.at(QStringLiteral("local-a1")));
    return true;
  }
  bool linkFolder() {
    // True needs three things: the task finished, it returned a value, and that value is true. A
    // refused folder and a task that hangs both come out as false.
    const auto picked = finish(chat.chat->workspaceLinks()->openWorkspaceFolder());
    return picked.done && picked.value && *picked.value;
  }
  QString path(const QString& name) const { return dir.filePath(name); }
  QString read(const QString& name) const {
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
  }

  /// Every item of the window, the popups' included, in tree order.
  QList<QQuickItem*> items() const {
    // The list grows while it is read, so items come out level by level. The loop uses an index
    // because appending may move the storage and would invalidate iterators.
    QList<QQuickItem*> out{window->contentItem()};
    for (qsizetype i = 0; i < out.size(); ++i) out << out.at(i)->childItems();
    return out;
  }
  /// The visible element of this name, else any.
  QQuickItem* item(const QString& name) const {
    // The first hidden match is kept as a fallback, so callers can tell an element that is hidden
    // from one that does not exist, for which the result is null.
    QQuickItem* any = nullptr;
    for (QQuickItem* child : items()) {
      if (child->objectName() != name) continue;
      if (child->isVisible()) return child;
      if (!any) any = child;
    }
    return any;
  }
  // False for a missing element as well as for a hidden one. isVisible() also counts the
  // ancestors, so an element inside a closed section is not shown, while one merely scrolled out
  // of view still is.
  bool shown(const QString& name) const {
    QQuickItem* found = item(name);
    return found && found->isVisible();
  }
  /// Clicks the visible, enabled element; the diff pane's copy is taken
  /// when `inPane`.
  bool click(const QString& name, bool inPane = false) {
    for (QQuickItem* child : items()) {
      if (child->objectName() != name || !child->isVisible() || !child->isEnabled()) continue;
      // Both sides must agree: without inPane an element inside the diff pane is skipped, and with
      // it an element outside is. This keeps a row's button apart from one of the same name in the
      // pane.
      if (inPane != (paneOf(child) != nullptr)) continue;
      // The signal is raised directly, without a mouse event, so position and scrolling don't
      // matter. That is why visibility and the enabled state are tested by hand above. The result
      // says only that an element was found, so callers wait for the effect themselves.
      QMetaObject::invokeMethod(child, "clicked");
      return true;
    }
    return false;
  }
  static QQuickItem* paneOf(QQuickItem* item) {
    // The walk starts at the item itself, so the pane counts as being inside itself.
    for (QQuickItem* up = item; up; up = up->parentItem())
      if (up->objectName() == QLatin1String("comparaison")) return up;
    return nullptr;
  }
  // Reads the message from the shared host, not from the SnackBar item in the window.
  QString snack() const { return tavro::SnackHost::instance()->message(); }
};

// One change for each case the tests need: ch1 updates a file that a test may write beforehand,
// ch2 creates one that is refused as protected, and ch3 creates one that no test writes first.
Json threeChanges() {
  return {{"id", "pr1"},
          {"summary", "Tidy the notes"},
          {"changes",
           {{{"id", "ch1"}, {"path", "p1.txt"}, {"action", "update"}, {"content", "proposed\n"}},
            {{"id", "ch2"}, {"path", "p2.pem"}, {"action", "create"}, {"content", "KEY"}},
            {{"id", "ch3"}, {"path", "p3.txt"}, {"action", "create"}, {"content", "three\n"}}}}};
}

// Comes first in each streamed reply, as it names the assistant message that the later change
// requests refer to.
fake::SseEvent replyStart() {
  return workspaceSse("start", {{"assistant_message_id", "m_a"},
                                {"user_message", {{"id", "m_u"}, {"role", "user"}, {"content", "Question"}}}});
}

}  // namespace

// The application context is shared by all tests, but each test builds its own ViewsWindow, so
// folders, chats and applied changes don't carry over from one to the next.
class TestWorkspaceViews : public QObject {
  Q_OBJECT

  std::unique_ptr<tavro::test::AppContext> app_;

 private slots:
  void initTestCase() { app_ = std::make_unique<tavro::test::AppContext>(); }
  // Runs after each test, whether it passed or not. The expected texts are English, so a language
  // left over from the screenshots would break the comparisons.
  void cleanup() { app_->locale.select(QStringLiteral("en")); }

  void theFolderActivityWordsEachCall() {
    ViewsWindow w;
    using A = tavro::WorkspaceActivity::Data;
    // The message is built by hand, so this test needs neither a linked folder nor a streamed
    // reply. Its local key m_x ends up in the element name awaited below.
    w.show(ChatMessage({.id = "m_x",
                        .content = "Done.",
                        .workspaceTools = {tavro::WorkspaceActivity(A{.name = "list_files", .path = "src"}),
                                           tavro::WorkspaceActivity(A{.name = "read_file", .path = "a.txt",
                                                                      .startLine = 0, .endLine = 10}),
                                           tavro::WorkspaceActivity(A{.name = "search_files", .query = "todo",
                                                                      .resultCount = 0})},
                        .localKey = "m_x"}));
    QTRY_VERIFY(w.shown("activite-dossier-m_x"));
    QQuickItem* header = w.item("activite-dossier-entete");
    QVERIFY(!w.shown("activite-dossier-detail"));
    QMetaObject::invokeMethod(header, "clicked");
    QTRY_VERIFY(w.shown("activite-dossier-detail"));
    QStringList captions;
    QList<QQuickItem*> below{w.item("activite-dossier-detail")};
    // Only elements with a textFormat property are read, which picks out the texts and leaves
    // icons and containers aside. Captions come level by level, so the expected order relies on
    // the rows lying at the same depth.
    for (qsizetype i = 0; i < below.size(); ++i) {
      below << below.at(i)->childItems();
      if (below.at(i)->metaObject()->indexOfProperty("textFormat") >= 0)
        captions << below.at(i)->property("text").toString();
    }
    // The folder src gains a slash, the line range 0 to 10 does not appear, and a result count of
    // 0 is worded as no results.
    QCOMPARE(captions, (QStringList{"Tavro browsed src/", "Tavro read a.txt", "Tavro searched “todo” (no results)"}));
  }

  void aProtectedFileIsNamedInTheSnack() {
    ViewsWindow w;
    QVERIFY(w.linkFolder());
    QVERIFY(w.reply({replyStart(), workspaceSse("changes", threeChanges()), workspaceSse("done", Json::object())}));
    QTRY_VERIFY(w.shown("modifications-pr1"));
    QVERIFY(w.click("tout-appliquer-pr1"));
    // The snack is awaited first, and the file checks after it are immediate, so they rely on the
    // writes being finished when the message appears.
    QTRY_COMPARE(w.snack(), QStringLiteral("Couldn't apply p2.pem: protected file"));
    QCOMPARE(w.read("p1.txt"), QStringLiteral("proposed\n"));
    // ch3 follows the refused ch2 in the list, so this file shows that one refusal does not stop
    // the remaining changes.
    QCOMPARE(w.read("p3.txt"), QStringLiteral("three\n"));
    QVERIFY(!QFile::exists(w.path("p2.pem")));
    QTRY_VERIFY(w.shown("applique-ch1") && w.shown("applique-ch3"));
    // The protected one stays pending: the footer and its Apply remain.
    QVERIFY(w.shown("appliquer-ch2"));
    QVERIFY(w.shown("tout-appliquer-pr1"));
  }

  // Apply from the row, undo, then apply again from the diff pane: the file
  // on disk follows each step.
  void applyUndoAndApplyAgainChangeTheFileOnDisk() {
    ViewsWindow w;
    // Written and closed before the folder is linked, so the original text is on disk when the
    // change is compared and applied.
    QFile original(w.path("p1.txt"));
    QVERIFY(original.open(QIODevice::WriteOnly));
    original.write("original\n");
    original.close();
    QVERIFY(w.linkFolder());
    QVERIFY(w.reply({replyStart(), workspaceSse("changes", threeChanges()), workspaceSse("done", Json::object())}));
    QTRY_VERIFY(w.shown("appliquer-ch1"));

    QVERIFY(w.click("appliquer-ch1"));
    // The undo button marks the end of the apply, which lets the file be read right after without
    // another wait.
    QTRY_VERIFY(w.shown("annuler-ch1"));
    QCOMPARE(w.read("p1.txt"), QStringLiteral("proposed\n"));

    QVERIFY(w.click("annuler-ch1"));
    // After an undo the change shows as refused and the file has its earlier text back. It can
    // still be applied again, which the rest of the test does through the pane.
    QTRY_VERIFY(w.shown("refuse-ch1"));
    QCOMPARE(w.snack(), QStringLiteral("Change to p1.txt undone."));
    QCOMPARE(w.read("p1.txt"), QStringLiteral("original\n"));

    // The row opens the diff; its comparison was made against the original.
    QVERIFY(w.click("modification-ch1"));
    QTRY_VERIFY(w.shown("comparaison"));
    QTRY_VERIFY(w.shown("comparaison-appliquer"));
    QObject* diff = w.item("comparaison")->property("diff").value<QObject*>();
    // The comparison is loaded asynchronously, so the counts are read only once loading has ended.
    QTRY_VERIFY(!diff->property("loading").toBool());
    // Replacing the single line "original" with "proposed" counts as one line added and one
    // removed.
    QCOMPARE(diff->property("added").toInt(), 1);
    QCOMPARE(diff->property("removed").toInt(), 1);
    QVERIFY(w.click("comparaison-appliquer", true));
    QTRY_VERIFY(!w.shown("comparaison-appliquer"));
    QCOMPARE(w.read("p1.txt"), QStringLiteral("proposed\n"));
    QTRY_VERIFY(w.shown("applique-ch1"));
  }

  void theDiffTellsANewFileAndNoFolder_data() {
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QStringList>("notes");
    // p3.txt does not exist in the temporary folder, so with a link the pane can tell that the
    // file is new. Without one it has nothing to compare with and asks for the folder.
    QTest::newRow("linked") << true << QStringList{"New file"};
    QTest::newRow("no folder") << false << QStringList{"Open the folder to compare with the current file."};
  }
  void theDiffTellsANewFileAndNoFolder() {
    QFETCH(bool, linked);
    QFETCH(QStringList, notes);
    ViewsWindow w;
    if (linked) QVERIFY(w.linkFolder());
    QVERIFY(w.reply({replyStart(), workspaceSse("changes", threeChanges()), workspaceSse("done", Json::object())}));
    QTRY_VERIFY(w.shown("modification-ch3"));
    QVERIFY(w.click("modification-ch3"));
    QTRY_VERIFY(w.shown("comparaison"));
    QObject* diff = w.item("comparaison")->property("diff").value<QObject*>();
    QTRY_VERIFY(!diff->property("loading").toBool());
    QCOMPARE(diff->property("notes").toStringList(), notes);
    // Holds for both rows: "three\n" is one added line, as its final newline does not start a
    // second one, and nothing is removed.
    QCOMPARE(diff->property("added").toInt(), 1);
    QCOMPARE(diff->property("statsLabel").toString(), QStringLiteral("1 lines added, 0 lines removed"));
  }

  void aConsentCardDecidesOnce() {
    ViewsWindow w;
    w.show(ChatMessage({.id = "m_x",
                        .deviceActions = {tavro::DeviceActivity::started(
                            "call1", "run_command", {{"command", "dir"}},
                            tavro::DeviceActivityStatus::pendingConsent)},
                        .localKey = "m_x"}));
    QTRY_VERIFY(w.shown("accord-appareil-call1"));
    QVERIFY(w.shown("commande-appareil"));
    QVERIFY(!w.shown("souvenir-appareil-call1"));
    QVERIFY(w.click("autoriser-appareil-call1"));
    // The button is looked up with item() because it may stay in the window after the decision,
    // only disabled. The click below then finds no enabled element and returns false, so a second
    // decision cannot be made.
    QTRY_VERIFY(!w.item("refuser-appareil-call1")->isEnabled());
    QVERIFY(!w.click("refuser-appareil-call1"));
  }

  void aCodeRunCopiesItsCode() {
    ViewsWindow w;
    // Created before the click, so that the copied text lands in its list.
    tavro::test::CopiedTexts copied;
    w.show(ChatMessage({.id = "m_x",
                        .codeRuns = {tavro::CodeRun({.id = "r1", .language = "python", .code = "print(2)",
                                                     .output = "2\n"})},
                        .localKey = "m_x"}));
    QTRY_VERIFY(w.shown("code-execute-entete"));
    QVERIFY(!w.shown("code-execute-r1"));
    QVERIFY(w.click("code-execute-entete"));
    QTRY_VERIFY(w.shown("code-execute-r1"));
    QVERIFY(w.click("code-execute-copier-r1"));
    // Comparing the whole list checks that there was exactly one copy and that it holds the code
    // without the output "2\n".
    QCOMPARE(copied.texts, QStringList{"print(2)"});
    QTRY_COMPARE(w.snack(), QStringLiteral("Code copied."));
  }

  void theFolderChipFollowsTheLinkedFolder() {
    ViewsWindow w;
    // Waits until the chip exists, so that the check below proves it hidden and does not pass
    // merely because nothing has been built yet.
    QTRY_VERIFY(w.item("dossier-de-travail"));
    QVERIFY(!w.shown("dossier-de-travail"));
    QVERIFY(w.linkFolder());
    QTRY_VERIFY(w.shown("dossier-de-travail"));
    QVERIFY(!w.shown("dossier-rouvrir"));
    QVERIFY(w.click("dossier-fermer"));
    QTRY_VERIFY(!w.shown("dossier-de-travail"));
  }

  // Not a check: with TAVRO_SCREENSHOT_DIR set (under Xvfb), saves a reply
  // with the four views, light and dark, English and Arabic.
  void screenshots() {
    const QString folder = qEnvironmentVariable("TAVRO_SCREENSHOT_DIR");
    if (folder.isEmpty()) QSKIP("TAVRO_SCREENSHOT_DIR not set");
    for (const char* language : {"en", "ar"}) {
      for (const char* mode : {"light", "dark"}) {
        app_->locale.select(QString::fromLatin1(language));
        tavro::ThemeController::instance()->setMode(QString::fromLatin1(mode));
        // A new window for each of the four pairs of language and theme, created after both are
        // set. Each pair saves two pictures, eight in all.
        ViewsWindow w;
        QFile original(w.path("p1.txt"));
        QVERIFY(original.open(QIODevice::WriteOnly));
        original.write("alpha\nbeta\n");
        original.close();
        QVERIFY(w.linkFolder());
        QVERIFY(w.reply({replyStart(), workspaceSse("changes", threeChanges()),
                         workspaceSse("delta", {{"text", "I tidied the notes and kept the old ones."}}),
                         workspaceSse("done", Json::object())}));
        using A = tavro::WorkspaceActivity::Data;
        const ChatMessage stored = w.chat.at(QStringLiteral("local-a1"));
        // The views of the other kinds are added to the shown copy only.
        QObject::disconnect(w.chat.chat->messages(), nullptr, w.window.get(), nullptr);
        // copyWith() keeps the rest of the stored reply, its proposed changes included. With the
        // row signals still connected, a later change would show the cached message again and drop
        // these additions.
        w.show(stored.copyWith(
            {.codeRuns = QList<tavro::CodeRun>{tavro::CodeRun(
                 {.id = "r1", .language = "python", .code = "sum(range(10))", .output = "45"})},
             .deviceActions = QList<tavro::DeviceActivity>{
                 tavro::DeviceActivity::started("d1", "run_command", {{"command", "ls -l"}},
                                                tavro::DeviceActivityStatus::pendingConsent),
                 tavro::DeviceActivity({.id = "d2", .name = "run_command",
                                        .status = tavro::DeviceActivityStatus::done,
                                        .input = {{"command", "git status"}},
                                        .output = QStringLiteral("nothing to commit"), .exitCode = 0})},
             .workspaceTools = QList<tavro::WorkspaceActivity>{
                 tavro::WorkspaceActivity(A{.name = "list_files", .path = "src"}),
                 tavro::WorkspaceActivity(A{.name = "read_file", .path = "p1.txt", .startLine = 1, .endLine = 2}),
                 tavro::WorkspaceActivity(A{.name = "search_files", .query = "todo", .resultCount = 0})}}));
        QTRY_VERIFY(w.shown("modifications-pr1"));
        QVERIFY(w.click("activite-dossier-entete"));
        QVERIFY(w.click("code-execute-entete"));
        QVERIFY(w.click("action-appareil-entete-d2"));
        // A fixed wait, because grabWindow() takes whatever is painted at that moment and the
        // sections have just been opened.
        QTest::qWait(600);
        const QString suffix = QStringLiteral("%1-%2").arg(QLatin1String(language), QLatin1String(mode));
        w.window->grabWindow()
            .copy(0, 0, 780, 900)
            .save(folder + QStringLiteral("/workspace-views-%1.png").arg(suffix));
        // A shorter window keeps the dialog's picture small.
        w.window->setHeight(520);
        QVERIFY(w.click("modification-ch1"));
        QTRY_VERIFY(w.shown("comparaison"));
        QTest::qWait(600);
        w.window->grabWindow().save(folder + QStringLiteral("/workspace-diff-%1.png").arg(suffix));
      }
    }
    // cleanup() resets only the language, so the theme is put back here.
    tavro::ThemeController::instance()->setMode(QStringLiteral("light"));
  }
};

QTEST_MAIN(TestWorkspaceViews)
#include "tst_workspace_views.moc"
