// The task editor: what a save sends, what it refuses before sending, and
// the date picker's range, on a fixed clock against the fake service.
#include <QSignalSpy>
#include <QTest>

#include "automations/automation_editor_controller.h"
#include "chat/chat_controller.h"
#include "fake_service.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "util/preferences.h"
#include "support/api_test_support.h"

using namespace tavro;

namespace {

// The id a9 differs from the a1 of editedTask(), so a result with a9 can only come from the
// service's answer.
const Json kSavedTask = {{"automation", {{"id", "a9"}, {"title", "Veille"}, {"prompt", "Résume"}}}};

// Members are destroyed from the bottom up, so the editor goes before the client and the service
// it works with. The chat controller is given the client and the preferences by reference and must
// not outlive them, hence its place below both.
struct EditorFixture {
  fake::FakeService svc;
  MemoryPreferences prefs;
  std::unique_ptr<test::TestClient> api;
  std::unique_ptr<ChatController> chat;
  AutomationEditorController editor;

  // The same answer serves the create and the edit, because the pattern below also matches paths
  // that go on after /api/automations. A test that needs a refusal passes its own response.
  explicit EditorFixture(const fake::Response& answer = fake::Response::json(kSavedTask, 201)) {
    svc.on("GET", "/api/ai/features", fake::Response::json(Json::object()));
    svc.on("*", "/api/automations.*", answer);
    (void)svc.start();
    api = test::clientFor(test::baseOf(svc));
    api->setToken(QStringLiteral("tok"));
    chat = std::make_unique<ChatController>(*api, nullptr, false, prefs);
  }
  // The chat controller goes first, then test::settle() runs while the client and the service
  // still exist. Left to the members' own destruction, the controller would go with no such step
  // after it.
  ~EditorFixture() {
    chat.reset();
    test::settle();
  }
  std::vector<fake::Request> sent() const { return svc.requestsTo("/api/automations"); }
  // Looks for a1, the id of editedTask(), so an edit sent to another id counts as no edit.
  std::vector<fake::Request> edits() const { return svc.requestsTo("/api/automations/a1"); }
};

// The date, 2 January 2026, lies before the fixed clock of this test, which lets a test see how
// the editor opens on a day that is already over.
Automation editedTask() {
  return Automation::fromJson(Json{{"id", "a1"},
                                   {"title", "Veille"},
                                   {"prompt", "Résume la presse"},
                                   {"kind", "reminder"},
                                   {"notify_email", false},
                                   {"schedule", {{"frequency", "once"}, {"time", "09:30"}, {"date", "2026-01-02"}}}});
}

}  // namespace

class TestAutomationEditor : public QObject {
  Q_OBJECT

  std::unique_ptr<L10n> l10n_;

 private slots:
  void initTestCase() {
    l10n_ = std::make_unique<L10n>(QStringLiteral("en"));
    // Everything that counts from today starts at 16 December 2026, 10:00. The expected dates
    // below are worked out from it and must change with it.
    setTavroNow([] { return QDateTime(QDate(2026, 12, 16), QTime(10, 0)); });
  }
  // Hands over an empty function so that the fixed clock does not stay in place after the last
  // test.
  void cleanupTestCase() { setTavroNow({}); }

  // Shows the defaults of a new task: kind "task", e-mail on, daily at 08:00. The prompt is
  // trimmed, and a title of spaces leaves the key out, while an edit sends null for an emptied
  // title.
  void newTaskWithOnlyAPrompt() {
    EditorFixture f;
    f.editor.setup(&f.chat->api(), std::nullopt, std::nullopt);
    QSignalSpy saved(&f.editor, &AutomationEditorController::saved);
    f.editor.save(QStringLiteral("  Résume la presse  "), QStringLiteral("   "));
    // save() returns before the answer is in, so the check runs the event loop until the signal
    // arrives. The spy is made before the save so that it cannot miss it.
    QTRY_COMPARE(saved.size(), 1);
    QCOMPARE(f.editor.result()->id(), QStringLiteral("a9"));
    QCOMPARE(f.sent().size(), size_t(1));
    QCOMPARE(QString::fromStdString(f.sent().front().body),
             QStringLiteral(R"({"prompt":"Résume la presse","kind":"task","notify_email":true,)"
                            R"("schedule":{"frequency":"daily","time":"08:00"}})"));
  }

  // An edit sends the unchanged fields too, and a null title, since a missing key would not tell
  // the service to clear "Veille". The exact body also shows that the "Europe/Paris" given to
  // setup() is not sent.
  void editSendsEveryKeyAndClearsAnEmptiedTitle() {
    EditorFixture f(fake::Response::json(kSavedTask));
    f.editor.setup(&f.chat->api(), editedTask(), QStringLiteral("Europe/Paris"));
    QCOMPARE(f.editor.initialTitle(), QStringLiteral("Veille"));
    QCOMPARE(f.editor.date(), QDate(2026, 1, 2));
    QCOMPARE(f.editor.pickerStart(), QDate(2026, 12, 16));  // a past date opens the picker on today
    // Single digits are padded: 7 and 5 go out as "07:05".
    f.editor.setTime(7, 5);
    f.editor.setDate(QDate(2027, 3, 5));
    QSignalSpy saved(&f.editor, &AutomationEditorController::saved);
    f.editor.save(QStringLiteral("Résume la presse"), QString());
    QTRY_COMPARE(saved.size(), 1);
    QCOMPARE(f.edits().size(), size_t(1));
    QCOMPARE(QString::fromStdString(f.edits().front().method), QStringLiteral("PATCH"));
    QCOMPARE(QString::fromStdString(f.edits().front().body),
             QStringLiteral(R"({"title":null,"prompt":"Résume la presse","kind":"reminder","notify_email":false,)"
                            R"("schedule":{"frequency":"once","time":"07:05","date":"2027-03-05"}})"));
  }

  // Friday is chosen before Monday, yet the days come back as 1, 5: the editor keeps them sorted.
  // Under "daily" they are only left out of the JSON, not forgotten.
  void weeklyDaysSurviveAnotherFrequency() {
    EditorFixture f;
    f.editor.setup(&f.chat->api(), std::nullopt, std::nullopt);
    f.editor.setFrequency(QStringLiteral("weekly"));
    f.editor.toggleWeekday(5);
    f.editor.toggleWeekday(1);
    f.editor.setFrequency(QStringLiteral("daily"));
    QCOMPARE(f.editor.schedule().toJson().dump(), std::string(R"({"frequency":"daily","time":"08:00"})"));
    f.editor.setFrequency(QStringLiteral("weekly"));
    QCOMPARE(f.editor.weekdays(), (QList<int>{1, 5}));
  }

  // Refused before anything is sent: an empty prompt above the save button,
  // a week without a day under the days (and nothing above the button).
  void refusesBeforeSending_data() {
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("weekly");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("weekdaysError");
    // This row is also weekly without a day, so both checks would fail. Only the prompt's error is
    // expected: the prompt is checked first and the save stops there.
    QTest::newRow("prompt of spaces") << "   " << true << "Describe what should be done." << "";
    QTest::newRow("weekly without a day") << "Résume" << true << "" << "Choose at least one day.";
  }

  void refusesBeforeSending() {
    QFETCH(QString, prompt);
    QFETCH(bool, weekly);
    QFETCH(QString, error);
    QFETCH(QString, weekdaysError);
    EditorFixture f;
    f.editor.setup(&f.chat->api(), std::nullopt, std::nullopt);
    if (weekly) f.editor.setFrequency(QStringLiteral("weekly"));
    f.editor.save(prompt, QString());
    // Read straight after save(), with no event loop in between, so a refusal has to set its error
    // before save() returns.
    QCOMPARE(f.editor.error(), error);
    QCOMPARE(f.editor.weekdaysError(), weekdaysError);
    QVERIFY(!f.editor.saving());
    QCOMPARE(f.sent().size(), size_t(0));
    // The row with the blank prompt stops here, because its save would be refused again.
    if (weekdaysError.isEmpty()) return;
    // Choosing a day takes the hint away; the save then goes out.
    f.editor.toggleWeekday(2);
    QCOMPARE(f.editor.weekdaysError(), QString());
    QSignalSpy saved(&f.editor, &AutomationEditorController::saved);
    f.editor.save(prompt, QString());
    QTRY_COMPARE(saved.size(), 1);
  }

  // The answer has both a general message, "Invalid", and an error for one field; the field's text
  // is the one to show. Saving must also be over afterwards, or the user could not try again.
  void refusalShowsItsFieldError() {
    EditorFixture f(fake::Response::json(
        {{"message", "Invalid"}, {"errors", {{"schedule", {"The date must be in the future."}}}}}, 422));
    f.editor.setup(&f.chat->api(), std::nullopt, std::nullopt);
    f.editor.save(QStringLiteral("Résume"), QString());
    QTRY_COMPARE(f.editor.error(), QStringLiteral("The date must be in the future."));
    QVERIFY(!f.editor.saving());
  }

  // Needs no setup(): the defaults come from the clock alone. Both ends can be chosen, 16 December
  // 2026 and, 1830 days later, 20 December 2031, and the day beyond either end cannot. The date
  // starts on tomorrow, the 17th, while the day of the month starts on today's, 16.
  void datePickerRange() {
    AutomationEditorController editor;
    const QDate today(2026, 12, 16);
    QCOMPARE(editor.firstDate(), today);
    QCOMPARE(editor.lastDate(), today.addDays(1830));
    QCOMPARE(editor.date(), today.addDays(1));
    QVERIFY(editor.selectable(today));
    QVERIFY(editor.selectable(today.addDays(1830)));
    QVERIFY(!editor.selectable(today.addDays(-1)));
    QVERIFY(!editor.selectable(today.addDays(1831)));
    QCOMPARE(editor.monthDay(), 16);
  }
};

QTEST_GUILESS_MAIN(TestAutomationEditor)
#include "tst_automation_editor.moc"
