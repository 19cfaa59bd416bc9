// The tasks screen's state: loading, the 5 s poll on a fake clock, the
// tiles' words, actions and their outcomes, against the fake service; and
// the editor's date and time pickers offscreen.
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QtQuickTest/quicktest.h>
#include <atomic>

#include "automations/automation_editor_controller.h"
#include "automations/automations_controller.h"
#include "chat/chat_controller.h"
#include "demo/content_store.h"
#include "fake_service.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "util/preferences.h"
#include "support/api_test_support.h"
#include "support/manual_clock.h"
#include "support/notice_spy.h"
#include "support/qml_window.h"
#include "support/screen_test.h"
#include "theme/theme_controller.h"

using namespace tavro;
using namespace std::chrono_literals;

namespace {

// The list reply's shape: the tasks under "data", the account's allowance under "meta". The
// default meta is an enabled account with 1 of 5 tasks used, so a test about the tiles alone can
// leave it out.
Json tasksAnswer(const Json& automations, const Json& meta = {{"enabled", true}, {"limit", 5}, {"used", 1}}) {
  return {{"data", automations}, {"meta", meta}};
}

// Keys in `extra` win over the defaults, because they are assigned last: taskWith("a1",
// {{"running", true}}) keeps the title "Veille a1" and gains the flag. `extra` has to be an
// object, since its keys are used to index the task.
Json taskWith(const std::string& id, const Json& extra) {
  Json a = {{"id", id}, {"title", "Veille " + id}, {"prompt", "Résume"}, {"conversation_id", "c_1"}};
  for (const auto& [k, v] : extra.items()) a[k] = v;
  return a;
}

// The chat state over the demo service, and the screen's state over it.
struct TasksFixture {
  // Handed to nobody: it takes effect by existing. As the first member it is built before the
  // controllers that set timers, and destroyed after them.
  test::ManualClock clock;
  fake::FakeService svc;
  MemoryPreferences prefs;
  // The chat is built on this client and the screen keeps a pointer to it, so it is declared ahead
  // of both and outlives them.
  std::unique_ptr<test::TestClient> api;
  std::unique_ptr<ChatController> chat;
  std::unique_ptr<AutomationsController> screen;

  // `script` runs after the demo routes are installed, so that a test can put its own answer in
  // place of a standard one, and before the service starts, so that the first request already
  // meets it. The client comes after the start because it is built from the running service's
  // address.
  explicit TasksFixture(const std::function<void(fake::FakeService&)>& script = {}) {
    static int round = 0;
    svc.installService();
    svc.on("GET", "/api/ai/features", fake::Response::json(Json::object()));
    if (script) script(svc);
    (void)svc.start();
    api = test::clientFor(test::baseOf(svc));
    // The counter is static, so the fixtures of one run get "tasks-1", "tasks-2" and so on, and no
    // two of them share a token.
    api->setToken(QStringLiteral("tasks-%1").arg(++round));
    chat = std::make_unique<ChatController>(*api, nullptr, false, prefs);
    screen = std::make_unique<AutomationsController>();
    // The screen gets the connection and the two chat objects it works through, the same three
    // that the QML tests bind as `api`, `opener` and `replies`.
    screen->setApi(api.get());
    screen->setOpener(chat->opener());
    screen->setReplies(chat->replies());
  }
  // The screen goes first because it uses the chat's opener and replies. settle() runs while the
  // client and the service still stand; the members' own destruction would come too late for that.
  ~TasksFixture() {
    screen.reset();
    chat.reset();
    test::settle();
  }
  // Filters by path and not by method, so a POST that saves a new task to the same address would
  // count as well.
  size_t listReads() const { return svc.requestsTo("/api/automations").size(); }
  // Reads a tile through the model's data(), as a view does, so the tests see what the QML
  // delegate would be given.
  QVariant role(int row, int role) const { return screen->tiles()->data(screen->tiles()->index(row), role); }
};

// A real press and release at the middle of `item`, through the window's
// pointer delivery (not the item's signal), as a user's tap.
void tapItem(QQuickWindow* window, QQuickItem* item) {
  // The click goes to a point in the window, so the item must be laid out and uncovered there:
  // something lying over its centre would take the click instead.
  const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre);
}

// One notch of the mouse wheel over the middle of `item`, away from the person.
void wheelOver(QQuickWindow* window, QQuickItem* item, int notches) {
  const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  // Qt counts wheel angles in eighths of a degree, and a usual notch is 15 degrees, hence 120.
  // Positive is away from the person: `notches` = -2 sends -240, two notches towards them. The
  // pixel delta stays empty, as with a plain mouse.
  QWheelEvent event(centre, window->mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QGuiApplication::sendEvent(window, &event);
}

// The focus shows as the ring inside the item, as after a Tab.
bool ringShown(QQuickItem* item) {
  // Looks at direct children only, so a control that nests its ring deeper would be reported as
  // having none.
  for (QQuickItem* child : item->childItems())
    if (child->objectName() == QLatin1String("focusRing") && child->isVisible()) return true;
  return false;
}

// The editor alone in a window, and its time dialog.
struct EditorWindow {
  // The alias on the root window is how the C++ side reaches the editor: open() reads it back as a
  // property.
  test::QmlWindow w{test::themedWindow(700, 900, R"(
        property alias editor: editor
        AutomationEditor { id: editor; anchors.fill: parent }
    )")};
  // Both pointers are null until open() succeeds and belong to the window, so they are valid only
  // as long as `w`.
  AutomationEditorController* state = nullptr;
  QObject* clock = nullptr;

  // Call it first: the other helpers use what it finds. It gives up before touching the editor if
  // the window never showed, and the caller then prints `w.error`.
  bool open() {
    if (!w.exposed()) return false;
    state = w.window->property("editor").value<QQuickItem*>()->property("editorState").value<AutomationEditorController*>();
    // The time dialog is a popup, which is not an item, so it is looked up among the window's
    // objects and not with item().
    clock = w.window->findChild<QObject*>(QStringLiteral("tache-horloge"));
    return state && clock;
  }
  // Waits for `opened`, which a popup sets only when its opening is complete. Right after the
  // click the wheels may not be ready for input.
  bool openClock() {
    if (!test::clickItem(w.window->contentItem(), QStringLiteral("tache-heure"))) return false;
    return QTest::qWaitFor([&] { return clock->property("opened").toBool(); });
  }
  QQuickItem* item(const QString& name) const { return w.item(name); }
  // The name must exist, since the item is used unchecked. The index is the wheel's position,
  // which the tests below equate with the value for hours such as 9 and for the minutes.
  int index(const char* wheel) const { return item(QString::fromLatin1(wheel))->property("currentIndex").toInt(); }
  // The key goes to the window, which passes it to whatever has the focus; that lets the keyboard
  // test walk from control to control.
  void key(int key) { QTest::keyClick(w.window.get(), Qt::Key(key)); }
};

}  // namespace

// Qt Test runs each private slot as a test, and a slot of the same name ending in `_data` supplies
// its rows, with the test body run once for each row.
class TestAutomationsScreen : public tavro::test::ScreenTest {
  Q_OBJECT

 public:
  // Many checks compare literal English words, so English is the language every test starts from.
  // A test that selects another one must put it back.
  TestAutomationsScreen() : ScreenTest(QStringLiteral("en"), Motion::Still) {}

 private slots:

  // Reloads every 5 s while a task runs, goes on after a failed reload, and
  // stops once none runs.
  void pollsWhileATaskRuns() {
    // What the list request answers: 0 a running task, 1 a 500, 2 a task at rest. The handler
    // holds its own share of the value, and it is atomic so that the test may change it while the
    // service reads it.
    auto mode = std::make_shared<std::atomic<int>>(0);
    TasksFixture f([mode](fake::FakeService& svc) {
      svc.on("GET", "/api/automations", [mode](const fake::Request&) {
        if (mode->load() == 1) return fake::Response::error(500, "boom");
        return fake::Response::json(tasksAnswer(Json::array({taskWith("a1", {{"running", mode->load() == 0}})})));
      });
    });
    f.screen->start();
    QTRY_COMPARE(f.screen->body(), AutomationsController::Body::List);
    QTRY_VERIFY(f.screen->polling());
    QCOMPARE(f.listReads(), size_t(1));

    mode->store(1);
    // advance() returns how many timers fired, so this also proves that a single poll was pending
    // and not two.
    QCOMPARE(f.clock.advance(5s), 1);
    // The fake clock only fires the timer. The request it causes travels through the real event
    // loop, so its arrival has to be waited for.
    QTRY_COMPARE(f.listReads(), size_t(2));
    QTRY_VERIFY(f.screen->polling());
    QCOMPARE(f.screen->body(), AutomationsController::Body::List);  // the failure is not shown
    QVERIFY(f.screen->errorText().isEmpty());

    mode->store(2);
    // Fixes the period from both sides: nothing at 4999 ms, one poll at 5000. It also shows that
    // the failed reload did not lengthen the wait.
    QCOMPARE(f.clock.advance(4999ms), 0);
    QCOMPARE(f.clock.advance(1ms), 1);
    QTRY_COMPARE(f.listReads(), size_t(3));
    // The "Active" label proves that the third reply has been applied. Checked any earlier, the
    // screen could still be polling on the old, running task.
    QTRY_COMPARE(f.role(0, AutomationTileListModel::StatusLabelRole).toString(),
                 AppLocalizations::of().automationStatusActive());
    QVERIFY(!f.screen->polling());
    // A minute would hold twelve periods, so one timer left behind could not go unnoticed.
    QCOMPARE(f.clock.advance(60s), 0);
    QCOMPARE(f.listReads(), size_t(3));
  }

  void tileWordsAndMenus_data() {
    QTest::addColumn<QString>("automation");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("highlighted");
    QTest::addColumn<bool>("dimmed");
    QTest::addColumn<bool>("nextRunShown");
    QTest::addColumn<QStringList>("menu");
    // Every row carries a next run, so where the tile hides it, the task's state is the reason and
    // not a missing value.
    const QString next = QStringLiteral(R"("next_run_at":"2030-01-07T08:00:00Z")");
    // Running wins for the label and the highlight, but the menu still follows the paused status:
    // it offers "resume", and neither "run" nor "pause".
    QTest::newRow("running while paused")
        << QStringLiteral(R"({"status":"paused","running":true,%1})").arg(next) << "Running…" << true << false
        << false << QStringList{"open", "edit", "resume", "delete"};
    // A status the program does not know borrows the "Active" label but nothing else: the tile is
    // dimmed, shows no next run and cannot be paused.
    QTest::newRow("unknown status") << QStringLiteral(R"({"status":"archived",%1})").arg(next) << "Active" << false
                                    << true << false << QStringList{"open", "run", "edit", "delete"};
    QTest::newRow("completed") << QStringLiteral(R"({"status":"completed",%1})").arg(next) << "Done" << false << true
                               << false << QStringList{"open", "run", "edit", "delete"};
    QTest::newRow("active") << QStringLiteral(R"({"status":"active",%1})").arg(next) << "Active" << true << false
                            << true << QStringList{"open", "run", "edit", "pause", "delete"};
  }

  void tileWordsAndMenus() {
    QFETCH(QString, automation);
    QFETCH(QString, label);
    QFETCH(bool, highlighted);
    QFETCH(bool, dimmed);
    QFETCH(bool, nextRunShown);
    QFETCH(QStringList, menu);
    // The row's JSON is laid over the standard task, so each row names only the fields that matter
    // to it.
    const Json extra = Json::parse(automation.toStdString());
    TasksFixture f([&](fake::FakeService& svc) {
      svc.on("GET", "/api/automations", fake::Response::json(tasksAnswer(Json::array({taskWith("a1", extra)}))));
    });
    f.screen->start();
    QTRY_COMPARE(f.screen->body(), AutomationsController::Body::List);
    QCOMPARE(f.role(0, AutomationTileListModel::StatusLabelRole).toString(), label);
    QCOMPARE(f.role(0, AutomationTileListModel::HighlightedRole).toBool(), highlighted);
    QCOMPARE(f.role(0, AutomationTileListModel::DimmedRole).toBool(), dimmed);
    // Only the presence of the text is compared; how the date is worded is not fixed here.
    QCOMPARE(!f.role(0, AutomationTileListModel::NextRunRole).toString().isEmpty(), nextRunShown);
    // Lists are compared item by item, so the order of the menu's entries is part of the check.
    QCOMPARE(f.screen->menuActions(QStringLiteral("a1")), menu);
  }

  // `meta` counts only in the rows with status 200. The expected texts are fetched here in the
  // same language the test body runs in.
  void allowanceAndFirstLoadFailures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("meta");
    QTest::addColumn<int>("body");
    QTest::addColumn<bool>("mayAdd");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("error");
    // Being enabled is not enough: with a limit of 0 and 0 used there is no room left, so adding
    // is refused and the notice names the limit.
    QTest::newRow("enabled, limit 0") << 200 << R"({"enabled":true,"limit":0,"used":0})"
                                      << int(AutomationsController::Body::Empty) << false
                                      << AppLocalizations::of().automationsLimitReached(0) << false;
    QTest::newRow("not enabled") << 200 << R"({"enabled":false,"limit":3,"used":0})"
                                 << int(AutomationsController::Body::Empty) << false
                                 << AppLocalizations::of().automationsUnavailable() << false;
    QTest::newRow("room left") << 200 << R"({"enabled":true,"limit":3,"used":1})"
                               << int(AutomationsController::Body::Empty) << true << QString() << false;
    // A 401 ends as an empty page without room to add and without any text, unlike the 500 below,
    // which turns the page into an error.
    QTest::newRow("401 shows nothing") << 401 << "" << int(AutomationsController::Body::Empty) << false << QString()
                                       << false;
    QTest::newRow("500 shows the error") << 500 << "" << int(AutomationsController::Body::Error) << false
                                         << QString() << true;
  }

  void allowanceAndFirstLoadFailures() {
    QFETCH(int, status);
    QFETCH(QString, meta);
    QFETCH(int, body);
    QFETCH(bool, mayAdd);
    QFETCH(QString, notice);
    QFETCH(bool, error);
    TasksFixture f([&](fake::FakeService& svc) {
      // The meta column is parsed only for a 200; the other rows get an error reply that carries
      // no allowance.
      svc.on("GET", "/api/automations",
             status == 200 ? fake::Response::json(tasksAnswer(Json::array(), Json::parse(meta.toStdString())))
                           : fake::Response::error(status, "refused", "Refused"));
    });
    f.screen->start();
    // Waits for any end of loading and not for the expected body, so that a wrong outcome fails in
    // the next line with both values shown.
    QTRY_VERIFY(f.screen->body() != AutomationsController::Body::Progress);
    QCOMPARE(int(f.screen->body()), body);
    QCOMPARE(f.screen->mayAdd(), mayAdd);
    QCOMPARE(f.screen->noticeText(), notice);
    QCOMPARE(!f.screen->errorText().isEmpty(), error);
    // In these rows the usage line stands exactly where a task may be added: shown for 1 of 3,
    // absent when the limit is 0, the feature is off or the load failed.
    QVERIFY(f.screen->usageText().isEmpty() == (!mayAdd));
  }

  // "Run now" on the demo service: the tile is replaced at once and says so.
  void runNowReplacesTheTile() {
    TasksFixture f;
    // Created before the action, so that a notice raised early is not missed.
    test::NoticeSpy notices;
    f.screen->start();
    QTRY_COMPARE(f.screen->body(), AutomationsController::Body::List);
    // The starting point: without it, a demo task that was already running would let the check
    // after the action pass for nothing.
    QCOMPARE(f.screen->tiles()->find(QStringLiteral("auto_1"))->running(), false);
    f.screen->act(QStringLiteral("auto_1"), QStringLiteral("run"));
    QTRY_VERIFY(f.screen->tiles()->find(QStringLiteral("auto_1"))->running());
    QTRY_VERIFY(notices.texts.contains(AppLocalizations::of().automationRunStarted()));
    // The check above takes its words from the same source as the program, so it would accept any
    // wording. This one fixes the sentence itself.
    QCOMPARE(AppLocalizations::of().automationRunStarted(),
             QStringLiteral("Task started: the result will arrive in its conversation."));
    // The replaced tile counts as running, and that alone is enough to start the poll.
    QTRY_VERIFY(f.screen->polling());
  }

  void failedDeletionSaysSoInItsOwnWords() {
    TasksFixture f([](fake::FakeService& svc) {
      // Only the deletion of this one task fails; the list still comes from the demo service.
      svc.on("DELETE", "/api/automations/auto_1", fake::Response::error(500, "boom", "Boom"));
    });
    test::NoticeSpy notices;
    f.screen->start();
    QTRY_COMPARE(f.screen->body(), AutomationsController::Body::List);
    // Kept for the last check: a refused deletion must leave the tile where it was.
    const int rows = f.screen->tiles()->rowCount();
    f.screen->remove(QStringLiteral("auto_1"));
    QTRY_COMPARE(notices.failures.size(), 1);
    const QString text = notices.failures.front().message();
    // Only the beginning is compared, as the message may go on with the cause.
    QVERIFY2(text.startsWith(QStringLiteral("The task could not be deleted.")), qPrintable(text));
    // Guards against the words of another deletion, that of a conversation, being reused for a
    // task.
    QVERIFY(!text.contains(QStringLiteral("conversation")));
    QCOMPARE(f.screen->tiles()->rowCount(), rows);
  }

  // A reply that created a task reloads the open page silently; the page
  // leaves when the chat state goes.
  void followsTheChatState() {
    TasksFixture f;
    f.screen->start();
    QTRY_COMPARE(f.screen->body(), AutomationsController::Body::List);
    QCOMPARE(f.listReads(), size_t(1));
    // Set up after the first load, so that the signals it counts come from the reload.
    QSignalSpy views(f.screen.get(), &AutomationsController::viewChanged);
    emit f.chat->replies()->automationsChanged();
    QTRY_COMPARE(f.listReads(), size_t(2));
    // The request's arrival does not mean that its answer has been used. The view's change does,
    // and only then does the body say anything about the reload.
    QTRY_VERIFY(!views.isEmpty());
    QCOMPARE(f.screen->body(), AutomationsController::Body::List);

    QSignalSpy leave(f.screen.get(), &AutomationsController::leave);
    // Destroys the opener and the replies the screen was given. `leave` is compared without
    // waiting, so it has to be emitted during the destruction itself.
    f.chat.reset();
    QCOMPARE(leave.size(), 1);
    f.screen->act(QStringLiteral("auto_1"), QStringLiteral("run"));  // no chat state: nothing is sent
    QCOMPARE(f.svc.requestsTo("/api/automations/auto_1/run").size(), size_t(0));
  }

  void editorTakesTheTileAndTimeZone() {
    TasksFixture f;
    f.screen->start();
    QTRY_COMPARE(f.screen->body(), AutomationsController::Body::List);
    AutomationEditorController editor;
    // The editor is a bare controller without QML. It gets what it needs from the loaded list, so
    // the list must be there first; the demo's auto_2 is a weekly reminder.
    f.screen->prepareEditor(&editor, QStringLiteral("auto_2"));
    QVERIFY(editor.editing());
    QVERIFY(editor.reminder());
    QCOMPARE(editor.frequency(), QStringLiteral("weekly"));
    QVERIFY(editor.timezoneNote().contains(QStringLiteral("Europe/Paris")));
    AutomationEditorController fresh;
    // No id means a new task, so the editor must not take itself to be editing one.
    f.screen->prepareEditor(&fresh, QString());
    QVERIFY(!fresh.editing());
  }

  // The date dialog offers today to today + 1830 days, a month at a time, and
  // a tapped day becomes the task's date; the time dialog's tumblers set the
  // time; Escape closes a picker and leaves the editor open.
  void editorPickersSetTheSchedule() {
    test::QmlWindow w(test::themedWindow(700, 900, R"(
        property alias editor: editor
        AutomationEditor { id: editor; anchors.fill: parent }
    )"));
    QVERIFY2(w.exposed(), qPrintable(w.error));
    auto* editor = w.window->property("editor").value<QQuickItem*>();
    auto* state = editor->property("editorState").value<AutomationEditorController*>();
    // The old string form of the signal is needed because `closed` is reached through a plain
    // QQuickItem pointer, whose C++ type does not declare it.
    QSignalSpy closed(editor, SIGNAL(closed()));
    QVERIFY(!w.item(QStringLiteral("tache-date"))->isVisible());
    QVERIFY(test::clickItem(w.window->contentItem(), QStringLiteral("frequence-once")));
    QCOMPARE(state->frequency(), QStringLiteral("once"));
    // The frequency chips follow the state: a second tap on the chosen one leaves it chosen.
    QVERIFY(w.item(QStringLiteral("frequence-once"))->property("checked").toBool());
    QVERIFY(!w.item(QStringLiteral("frequence-daily"))->property("checked").toBool());
    QVERIFY(test::clickItem(w.window->contentItem(), QStringLiteral("frequence-once")));
    QCOMPARE(state->frequency(), QStringLiteral("once"));
    QVERIFY(w.item(QStringLiteral("frequence-once"))->property("checked").toBool());
    QTRY_VERIFY(w.item(QStringLiteral("tache-date"))->isVisible());

    // Taken from the state and not from the system date, so that the test and the dialog count
    // from the same day.
    const QDate today = state->firstDate();
    const QDate last = today.addDays(AutomationEditorController::kDateRangeDays);
    // Month and day are not padded: 5 March 2031 is "jour-2031-3-5".
    auto dayKey = [](QDate d) { return QStringLiteral("jour-%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day()); };
    // A day cell of the month shown, not the neighbouring month's spill-over.
    auto cell = [&](QDate d) -> QQuickItem* {
      QQuickItem* grid = w.item(QStringLiteral("tache-mois"));
      // Searches depth first. It is a std::function because the lambda has to call itself by name.
      std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* at) -> QQuickItem* {
        // A day can appear both in its own month and, hidden, among the days that fill up a
        // neighbouring one. Both cells bear the same name, and the opacity tells them apart.
        if (at->objectName() == dayKey(d) && at->property("opacity").toReal() > 0) return at;
        for (QQuickItem* child : at->childItems())
          if (QQuickItem* found = find(child)) return found;
        return nullptr;
      };
      return grid ? find(grid) : nullptr;
    };
    QObject* calendar = w.window->findChild<QObject*>(QStringLiteral("tache-calendrier"));
    QVERIFY(calendar);
    QVERIFY(test::clickItem(w.window->contentItem(), QStringLiteral("tache-date")));
    QTRY_VERIFY(calendar->property("opened").toBool());
    QTRY_VERIFY(cell(today));
    QVERIFY(cell(today)->isEnabled());
    // On the 1st of a month, yesterday lies in the month before and has no visible cell here:
    // cell() would return null. The condition on the last day below is there for the same reason.
    if (today.day() > 1) QVERIFY(!cell(today.addDays(-1))->isEnabled());
    QVERIFY(!w.item(QStringLiteral("mois-precedent"))->isEnabled());
    // A month arrow that leads nowhere looks it, beside one that works.
    QVERIFY(w.item(QStringLiteral("mois-precedent"))->opacity() < 0.5);
    QCOMPARE(w.item(QStringLiteral("mois-suivant"))->opacity(), 1.0);

    // Forward to the last month offered: its last day is the bound.
    int months = 0;
    while (months < 100 && test::clickItem(w.window->contentItem(), QStringLiteral("mois-suivant"))) ++months;
    // The clicks stop when the arrow no longer takes one, and the cap of 100 ends the loop if it
    // always does. From 10 March 2026, 1830 days lead to 14 March 2031: 5 * 12 + 3 - 3 = 60
    // clicks.
    QCOMPARE(months, (last.year() - today.year()) * 12 + last.month() - today.month());
    QTRY_VERIFY(cell(last));
    QVERIFY(cell(last)->isEnabled());
    if (last.day() < last.daysInMonth()) QVERIFY(!cell(last.addDays(1))->isEnabled());
    QVERIFY(test::clickItem(w.window->contentItem(), QStringLiteral("mois-precedent")));
    // The month before the last one lies wholly inside the range, so its 5th can be chosen
    // whatever today is. With a last day of 14 March 2031 it is 5 February 2031.
    const QDate chosen(last.addMonths(-1).year(), last.addMonths(-1).month(), 5);
    QTRY_VERIFY(cell(chosen));
    // Emits the cell's signal by name instead of sending a pointer event. The dialog then closes
    // by itself: a date needs no OK.
    QMetaObject::invokeMethod(cell(chosen), "clicked");
    QTRY_VERIFY(!calendar->property("opened").toBool());
    QCOMPARE(state->date(), chosen);
    // The empty default makes a missing "date" fail as a plain mismatch; the form sent is
    // year-month-day.
    QCOMPARE(state->schedule().toJson().value("date", std::string()), chosen.toString(Qt::ISODate).toStdString());
    // Opened again, the calendar shows the chosen day's month with that day marked, and only that one.
    QVERIFY(test::clickItem(w.window->contentItem(), QStringLiteral("tache-date")));
    QTRY_VERIFY(calendar->property("opened").toBool());
    QTRY_VERIFY(cell(chosen));
    QVERIFY(cell(chosen)->property("isChosen").toBool());
    // The 6th is in the same month as the chosen 5th, so its cell is certain to be found.
    QVERIFY(!cell(chosen.addDays(1))->property("isChosen").toBool());
    QVERIFY(w.item(QStringLiteral("mois-precedent"))->isEnabled());
    QCOMPARE(w.item(QStringLiteral("mois-precedent"))->opacity(), 1.0);
    QTest::keyClick(w.window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!calendar->property("opened").toBool());
    // The spy has listened since the window was shown, so a count of 0 covers every step so far,
    // and the same check at the end covers the second Escape.
    QCOMPARE(closed.size(), 0);

    // The time: 7:05 on the tumblers goes out as "07:05".
    QObject* clock = w.window->findChild<QObject*>(QStringLiteral("tache-horloge"));
    QVERIFY(clock);
    QVERIFY(test::clickItem(w.window->contentItem(), QStringLiteral("tache-heure")));
    QTRY_VERIFY(clock->property("opened").toBool());
    // In English the hour wheel has 12 positions and the day period stays as it was for the
    // default 8:00, so position 7 means seven in the morning.
    w.item(QStringLiteral("horloge-heures"))->setProperty("currentIndex", 7);
    w.item(QStringLiteral("horloge-minutes"))->setProperty("currentIndex", 5);
    QVERIFY(test::clickItem(w.window->contentItem(), QStringLiteral("horloge-ok")));
    QTRY_VERIFY(!clock->property("opened").toBool());
    QCOMPARE(state->schedule().time(), QStringLiteral("07:05"));

    // Escape closes the open picker only.
    QVERIFY(test::clickItem(w.window->contentItem(), QStringLiteral("tache-heure")));
    QTRY_VERIFY(clock->property("opened").toBool());
    QTest::keyClick(w.window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!clock->property("opened").toBool());
    QCOMPARE(closed.size(), 0);
    // Leaving by Escape keeps the time stored by the earlier OK.
    QCOMPARE(state->schedule().time(), QStringLiteral("07:05"));
  }

  // The time dialog takes a click on a value and the mouse wheel, not only a
  // drag, and its wheels count as the picker row reads the time: 12 hours
  // and a day period in English, 24 in German.
  void timeWheelsTakeClicksAndTheMouseWheel_data() {
    QTest::addColumn<QString>("language");
    // The wheel's rows are named after the text they show, which is "9" on the English wheel and
    // "09" on the German one.
    QTest::addColumn<QString>("nine");
    QTest::addColumn<int>("hours");
    QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("9") << 12;
    QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("09") << 24;
  }
  void timeWheelsTakeClicksAndTheMouseWheel() {
    QFETCH(QString, language);
    QFETCH(QString, nine);
    QFETCH(int, hours);
    // Selected before the window is built, so that the dialog is created in this language.
    app_->locale.select(language);
    // A failed check returns from the test at once. The guard restores English even then, or the
    // tests that follow would compare English words with another language.
    const auto restore = qScopeGuard([this] { app_->locale.select(QStringLiteral("en")); });
    EditorWindow e;
    QVERIFY2(e.open(), qPrintable(e.w.error));
    // A new task starts at 8:00, so 9 is the row right beside the current one and within reach of
    // a click.
    QCOMPARE(e.state->hour(), 8);
    QVERIFY(e.openClock());
    QCOMPARE(e.item(QStringLiteral("horloge-heures"))->property("count").toInt(), hours);
    QCOMPARE(e.item(QStringLiteral("horloge-periode"))->isVisible(), hours == 12);

    // A click on 9 while the wheel stands at 8, and OK: 9:00.
    // Once the wheel has come to rest on the time it opened on.
    QTRY_VERIFY(!e.item(QStringLiteral("horloge-heures"))->property("moving").toBool());
    QQuickItem* value = e.item(QStringLiteral("horloge-heures-") + nine);
    QVERIFY(value);
    tapItem(e.w.window.get(), value);
    // The wheel turns to the clicked row, so its index may arrive late; pressing OK before that
    // could store the old hour.
    QTRY_COMPARE(e.index("horloge-heures"), 9);
    tapItem(e.w.window.get(), e.item(QStringLiteral("horloge-ok")));
    QTRY_VERIFY(!e.clock->property("opened").toBool());
    QCOMPARE(e.state->schedule().time(), QStringLiteral("09:00"));

    // Two notches towards the person on the minutes: 9:02.
    QVERIFY(e.openClock());
    QTRY_VERIFY(!e.item(QStringLiteral("horloge-minutes"))->property("moving").toBool());
    // Towards the person is towards higher values: the minutes go from 0 to 2.
    wheelOver(e.w.window.get(), e.item(QStringLiteral("horloge-minutes")), -2);
    QTRY_COMPARE(e.index("horloge-minutes"), 2);
    // One notch the other way takes 2 back to 1. With the hour still 9 from the first half, OK
    // stores 09:01.
    wheelOver(e.w.window.get(), e.item(QStringLiteral("horloge-minutes")), 1);
    QTRY_COMPARE(e.index("horloge-minutes"), 1);
    tapItem(e.w.window.get(), e.item(QStringLiteral("horloge-ok")));
    QTRY_VERIFY(!e.clock->property("opened").toBool());
    QCOMPARE(e.state->schedule().time(), QStringLiteral("09:01"));
  }

  // By keyboard: the hours have the focus as the dialog opens, the arrow
  // keys change the value, Tab goes hours, minutes, day period, Cancel, OK
  // (reading order) with the ring shown at each, and Return takes the time.
  void timeWheelsAnswerTheKeyboard_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("stops");
    QTest::addColumn<QString>("time");
    // The hours go from 8 to 10, the minutes from 0 to 1, and one step on the day period turns
    // morning into afternoon: 22:01. German has no period to stop at, so the same keys give 10:01.
    QTest::newRow("en") << QStringLiteral("en")
                        << QStringList{"horloge-minutes", "horloge-periode", "horloge-annuler", "horloge-ok", "horloge-heures"}
                        << QStringLiteral("22:01");
    QTest::newRow("de") << QStringLiteral("de")
                        << QStringList{"horloge-minutes", "horloge-annuler", "horloge-ok", "horloge-heures"}
                        << QStringLiteral("10:01");
  }
  void timeWheelsAnswerTheKeyboard() {
    QFETCH(QString, language);
    QFETCH(QStringList, stops);
    QFETCH(QString, time);
    app_->locale.select(language);
    const auto restore = qScopeGuard([this] { app_->locale.select(QStringLiteral("en")); });
    EditorWindow e;
    QVERIFY2(e.open(), qPrintable(e.w.error));
    QVERIFY(e.openClock());
    QTRY_VERIFY(e.item(QStringLiteral("horloge-heures"))->hasActiveFocus());
    // Down, down, up, down goes 9, 10, 9, 10 from the starting 8, so both directions are tried.
    // The index is then compared without waiting: a key has to change it at once.
    e.key(Qt::Key_Down);
    e.key(Qt::Key_Down);
    e.key(Qt::Key_Up);
    e.key(Qt::Key_Down);
    QCOMPARE(e.index("horloge-heures"), 10);
    // The focus starts on the hours and the last stop is the hours again, so the list is one full
    // round.
    for (const QString& stop : stops) {
      e.key(Qt::Key_Tab);
      QQuickItem* now = e.w.window->activeFocusItem();
      QVERIFY(now);
      QCOMPARE(now->objectName(), stop);
      QVERIFY2(ringShown(now), qPrintable(stop));
      // Only the wheels still to be set get a key. At Cancel and OK there is no value to move, and
      // the hours are already at 10.
      if (stop == QLatin1String("horloge-minutes") || stop == QLatin1String("horloge-periode")) e.key(Qt::Key_Down);
    }
    // Pressed on the hours, where the round ended, and not on OK: the dialog must accept it from a
    // wheel.
    e.key(Qt::Key_Return);
    QTRY_VERIFY(!e.clock->property("opened").toBool());
    QCOMPARE(e.state->schedule().time(), time);
  }

  // The month's day is chosen in the program's own drop-down: its font, a
  // list no taller than a few rows under the field, a tapped day taken.
  void theMonthDayListIsOurs() {
    EditorWindow e;
    QVERIFY2(e.open(), qPrintable(e.w.error));
    tapItem(e.w.window.get(), e.item(QStringLiteral("frequence-monthly")));
    QTRY_COMPARE(e.state->frequency(), QStringLiteral("monthly"));
    QQuickItem* box = e.item(QStringLiteral("tache-jour-du-mois"));
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    // Compares the family only, so the size given to uiFont() does not matter here.
    QCOMPARE(box->property("font").value<QFont>().family(), ThemeController::instance()->uiFont(14).family());
    tapItem(e.w.window.get(), box);
    QObject* list = box->property("popup").value<QObject*>();
    QTRY_VERIFY(list->property("opened").toBool());
    QVERIFY2(list->property("height").toReal() <= 300, qPrintable(list->property("height").toString()));
    // The popup's content is the list view. The rows are children of that view's own inner content
    // item, which is why the search below goes one level further.
    auto* rows = list->property("contentItem").value<QQuickItem*>();
    QVERIFY(rows);
    // A day shown in the list, away from its edges.
    QQuickItem* day = nullptr;
    // The lambda runs again until a suitable row has been laid out, and leaves that row in `day`
    // for the tap.
    QTRY_VERIFY([&] {
      // The visible part of the list, less 8 pixels at the top and the bottom. A row cut off by an
      // edge is passed over, as its centre might lie outside the list.
      const QRectF shown = rows->mapRectToScene(QRectF(0, 0, rows->width(), rows->height())).adjusted(0, 8, 0, -8);
      // The rows are the list's own: out of the window's object tree.
      for (QQuickItem* child : rows->property("contentItem").value<QQuickItem*>()->childItems())
        if (child->objectName().startsWith(QLatin1String("tache-jour-du-mois-")) && child->isVisible() &&
            shown.contains(child->mapRectToScene(QRectF(0, 0, child->width(), child->height()))))
          return (day = child) != nullptr;
      return false;
    }());
    QVERIFY(rows->mapToScene(QPointF(0, 0)).y() > box->mapToScene(QPointF(0, box->height() - 1)).y());
    // The row's name ends in its index, counted from 0, so the row ending in "-4" is the 5th of
    // the month.
    const int chosen = day->objectName().section(u'-', -1).toInt() + 1;
    tapItem(e.w.window.get(), day);
    // Waits for the list to be gone and not merely to have begun closing.
    QTRY_VERIFY(!list->property("visible").toBool());
    QCOMPARE(e.state->monthDay(), chosen);
  }

  // "Choose at least one day." shows under the days, not above the save
  // button, and goes as soon as a day is chosen.
  void weeklyHintStandsWithTheDays() {
    TasksFixture f;
    // The fixture is declared before the window and so outlives it, which the bindings to the
    // chat's objects rely on.
    test::QmlWindow w(test::themedWindow(700, 900, R"(
        property ChatController chat
        AutomationsScreen { anchors.fill: parent; api: window.chat.api; opener: window.chat.opener; replies: window.chat.replies }
    )"), {{QStringLiteral("chat"), QVariant::fromValue(f.chat.get())}});
    QVERIFY2(w.exposed(), qPrintable(w.error));
    // item() yields null until the button exists, so that is tested before its visibility.
    QTRY_VERIFY(w.item(QStringLiteral("nouvelle-tache")) && w.item(QStringLiteral("nouvelle-tache"))->isVisible());
    tapItem(w.window.get(), w.item(QStringLiteral("nouvelle-tache")));
    QTRY_VERIFY(w.item(QStringLiteral("editeur-tache")));
    auto* state = w.item(QStringLiteral("editeur-tache"))->property("editorState").value<AutomationEditorController*>();
    // With the instructions filled in, the missing days are the one thing left to stop the save.
    w.item(QStringLiteral("tache-consigne"))->setProperty("text", QStringLiteral("Résume la presse"));
    tapItem(w.window.get(), w.item(QStringLiteral("frequence-weekly")));
    QTRY_COMPARE(state->frequency(), QStringLiteral("weekly"));
    QQuickItem* save = w.item(QStringLiteral("enregistrer-tache-bas"));
    // Kept to show at the end that the hint gives back the space it took.
    const qreal saveAt = save->mapToScene(QPointF(0, 0)).y();
    QVERIFY(test::clickItem(w.window->contentItem(), QStringLiteral("enregistrer-tache")));

    QQuickItem* hint = w.item(QStringLiteral("tache-jours-erreur"));
    QVERIFY(hint);
    QTRY_VERIFY(hint->isVisible());
    QCOMPARE(hint->property("text").toString(), QStringLiteral("Choose at least one day."));
    QVERIFY(!w.item(QStringLiteral("tache-erreur"))->isVisible());
    // Right under the last day, above the time.
    const auto top = [&](const char* name) { return w.item(QString::fromLatin1(name))->mapToScene(QPointF(0, 0)).y(); };
    QQuickItem* sunday = w.item(QStringLiteral("jour-7"));
    // From the lower edge of the last day to the top of the hint. A negative value would mean that
    // they overlap, and the limit of 24 pixels keeps the hint next to the days.
    const auto gap = [&] { return top("tache-jours-erreur") - sunday->mapToScene(QPointF(0, sunday->height())).y(); };
    QTRY_VERIFY2(gap() >= 0 && gap() < 24, qPrintable(QString::number(gap())));
    QVERIFY(top("tache-jours-erreur") < top("tache-heure"));
    // A save would go to this same path and raise the count to 2.
    QCOMPARE(f.svc.requestsTo("/api/automations").size(), size_t(1));  // the list, no save

    tapItem(w.window.get(), w.item(QStringLiteral("jour-3")));
    QTRY_VERIFY(!hint->isVisible());
    QTRY_COMPARE(save->mapToScene(QPointF(0, 0)).y(), saveAt);
  }

  // A task's "⋯" opens its menu right under the button, its end edge on the
  // button's, over a window it does not dim; a secondary click opens it at
  // the pointer. Both directions.
  void taskMenuOpensAtItsButton_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("left to right") << QStringLiteral("en");
    QTest::newRow("right to left") << QStringLiteral("ar");
  }
  void taskMenuOpensAtItsButton() {
    QFETCH(QString, language);
    app_->locale.select(language);
    const auto restore = qScopeGuard([this] { app_->locale.select(QStringLiteral("en")); });
    TasksFixture f;
    test::QmlWindow w(test::themedWindow(1100, 800, R"(
        property ChatController chat
        AutomationsScreen { anchors.fill: parent; api: window.chat.api; opener: window.chat.opener; replies: window.chat.replies }
    )"), {{QStringLiteral("chat"), QVariant::fromValue(f.chat.get())}});
    QVERIFY2(w.exposed(), qPrintable(w.error));
    QTRY_VERIFY(w.item(QStringLiteral("tache-menu-auto_1")) && w.item(QStringLiteral("tache-menu-auto_1"))->isVisible());
    QQuickItem* button = w.item(QStringLiteral("tache-menu-auto_1"));
    // Waits until no layout work is pending; otherwise the button could still move between the tap
    // and the measuring.
    QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(w.window.get()));
    auto* menu = w.window->findChild<QObject*>(QStringLiteral("tache-menu"));
    QVERIFY(menu);
    tapItem(w.window.get(), button);
    QTRY_VERIFY(menu->property("opened").toBool());
    QVERIFY(!menu->property("dim").toBool());
    const QRectF at = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    // Where the menu shows, in the window.
    auto* surface = menu->property("background").value<QQuickItem*>();
    QVERIFY(surface);
    // Measured on the background item, because the menu itself is not an item and cannot be mapped
    // to the window.
    const QRectF box = surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height()));
    const qreal x = box.x(), y = box.y(), width = box.width();
    // Starts at or below the button's lower edge, with a gap of at most 8 pixels.
    QVERIFY2(y >= at.bottom() && y - at.bottom() <= 8, qPrintable(QString::number(y - at.bottom())));
    // The end edge is the left one in a right-to-left language, so the left sides must agree there
    // and the right sides otherwise, within a pixel for rounding.
    if (language == QLatin1String("ar")) QVERIFY2(qAbs(x - at.left()) <= 1, qPrintable(QString::number(x - at.left())));
    else QVERIFY2(qAbs(x + width - at.right()) <= 1, qPrintable(QString::number(x + width - at.right())));
    // Its rows are the task's: "Run now" and "Pause" for an active one, "Resume" hidden.
    QVERIFY(w.item(QStringLiteral("tache-lancer"))->isVisible());
    QVERIFY(!w.item(QStringLiteral("tache-reprendre"))->isVisible());
    // An invisible row could still take up space; a height of 0 shows that it leaves no gap in the
    // menu.
    QCOMPARE(w.item(QStringLiteral("tache-reprendre"))->height(), 0.0);
    QTest::keyClick(w.window.get(), Qt::Key_Escape);
    // The menu must be gone completely before the next click, or `opened` could still be true from
    // the first time.
    QTRY_VERIFY(!menu->property("visible").toBool());

    QQuickItem* tile = w.item(QStringLiteral("tache-auto_1"));
    // A point halfway across the tile and 20 pixels down, kept so that the menu's position can be
    // compared with it.
    const QPointF inside = tile->mapToScene(QPointF(tile->width() / 2, 20));
    QTest::mouseClick(w.window.get(), Qt::RightButton, Qt::NoModifier, inside.toPoint());
    QTRY_VERIFY(menu->property("opened").toBool());
    const QRectF atPointer = surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height()));
    // Only the height is compared: the menu's top must be at the pointer, within a pixel.
    QVERIFY2(qAbs(atPointer.top() - inside.y()) <= 1, qPrintable(QString::number(atPointer.top() - inside.y())));
  }

  // A tap on a frequency chip chooses it, in the editor opened over the
  // tasks page as the program opens it, narrow and wide, in both directions.
  void frequencyChipsTakeATap_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("language");
    QTest::newRow("420, right to left") << 420 << QStringLiteral("ar");
    QTest::newRow("1280") << 1280 << QStringLiteral("en");
  }
  void frequencyChipsTakeATap() {
    QFETCH(int, width);
    QFETCH(QString, language);
    app_->locale.select(language);
    const auto restore = qScopeGuard([this] { app_->locale.select(QStringLiteral("en")); });
    TasksFixture f;
    test::QmlWindow w(test::themedWindow(width, 800, R"(
        property ChatController chat
        AutomationsScreen { anchors.fill: parent; api: window.chat.api; opener: window.chat.opener; replies: window.chat.replies }
    )"), {{QStringLiteral("chat"), QVariant::fromValue(f.chat.get())}});
    QVERIFY2(w.exposed(), qPrintable(w.error));
    QTRY_VERIFY(w.item(QStringLiteral("nouvelle-tache")) && w.item(QStringLiteral("nouvelle-tache"))->isVisible());
    tapItem(w.window.get(), w.item(QStringLiteral("nouvelle-tache")));
    QTRY_VERIFY(w.item(QStringLiteral("editeur-tache")));
    auto* state = w.item(QStringLiteral("editeur-tache"))->property("editorState").value<AutomationEditorController*>();
    QVERIFY(state);
    // Each key differs from the one before it, so a tap that had no effect would leave the old
    // frequency and fail the comparison. "daily" comes last to show that one can also go back to
    // it.
    for (const char* key : {"once", "weekly", "monthly", "daily"}) {
      QQuickItem* chip = w.item(QStringLiteral("frequence-") + QLatin1String(key));
      QVERIFY(chip);
      tapItem(w.window.get(), chip);
      QTRY_COMPARE(state->frequency(), QLatin1String(key));
      QVERIFY(chip->property("checked").toBool());
    }
  }
};

// The class is declared in this source file, so the meta-object code generated for it has to be
// included here, after the class.
TAVRO_APP_TEST_MAIN(TestAutomationsScreen)
#include "tst_automations_screen.moc"
