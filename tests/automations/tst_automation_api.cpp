// The automation operations: what each sends, how answers are read, and the
// fake service's automations as the screens meet them.
#include <QTest>

#include "api/automation_api.h"
#include "demo/content_store.h"
#include "fake_service.h"
#include "support/api_test_support.h"

using namespace tavro;
using namespace tavro::fake;
using test::finish;

namespace {

// Keeps the list's own order and does not sort, so a result line shows the order in which the
// schedule was read.
QString weekdaysText(const QList<int>& days) {
  QStringList out;
  for (const int d : days) out << QString::number(d);
  return out.join(u',');
}

// Puts the fields these tests compare into one string, so a single QCOMPARE covers them and a
// failure shows which one differs. kAutomation becomes
// "a1|Veille|reminder|paused|weekly|09:30|1,4|running". An empty field still keeps its place
// between the bars.
QString automationLine(const Automation& a) {
  return QStringList{a.id(), a.title(), a.kind(), a.status(), a.schedule().frequency(), a.schedule().time(),
                     weekdaysText(a.schedule().weekdays()), a.running() ? "running" : "idle"}
      .join(u'|');
}

// Every field is set, also those a weekly schedule has no use for. The second create row expects
// only the time and the days in the body, so month day 12 and the date must be dropped when the
// schedule is written.
AutomationSchedule weeklyWithEverything() {
  return AutomationSchedule({.frequency = QStringLiteral("weekly"),
                             .time = QStringLiteral("07:05"),
                             .weekdays = {1, 5},
                             .monthDay = 12,
                             .date = QStringLiteral("2027-03-05")});
}

using AutomationOp = std::function<QCoro::Task<QString>(AutomationApi&)>;

// Gives operations with different result types one signature, so that they fit in one vector and a
// data row can pick one by index. The result becomes text: the line of the automation, or "done"
// where the operation returns nothing.
template <class Call>
AutomationOp automationOp(Call call) {
  // The capture stays in the closure and api is a reference; neither is copied into the coroutine.
  // The AutomationOp and the api must therefore outlive the returned task, which is why the tests
  // hold both in locals until finish() returns.
  return [call](AutomationApi& api) -> QCoro::Task<QString> {
    // The choice has to be made at compile time: deleteAutomation gives a task without a value,
    // and the other branch, which stores an Automation, would not compile for it.
    if constexpr (std::is_void_v<typename decltype(call(api))::value_type>) {
      QCoro::Task<> task = call(api);
      co_await std::move(task);
      co_return QStringLiteral("done");
    } else {
      auto task = call(api);
      const Automation a = co_await std::move(task);
      co_return automationLine(a);
    }
  };
}

// The days stand as 4, 1 on purpose of the check: the expected line has 1,4, so reading must sort
// them. The status is "paused" whatever was asked, so the resume row also expects "paused"; these
// rows check how an answer is read, not what the operation changes.
const Json kAutomation = {{"id", "a1"},
                          {"title", "Veille"},
                          {"kind", "reminder"},
                          {"status", "paused"},
                          {"schedule", {{"frequency", "weekly"}, {"time", "09:30"}, {"weekdays", {4, 1}}}},
                          {"running", true}};

}  // namespace

// Most tests here give the service a fixed answer and look at the request or at the parsed result.
// The last one installs the demo service instead, which keeps its automations between calls, so
// there the order of the calls matters.
class TestAutomationApi : public QObject {
  Q_OBJECT

  std::unique_ptr<test::TestClient> clientOf(FakeService& svc, const QString& token = QStringLiteral("tok")) {
    // The address is taken at this moment, so each test starts the service before it calls this.
    auto client = test::clientFor(QString::fromStdString(svc.baseUrlString()));
    client->setToken(token);
    return client;
  }

 private slots:
  // Wrong types and values out of range must not fail the whole list: each bad part is dropped or
  // replaced and the rest is kept.
  void readsTheListLeniently() {
    FakeService svc;
    QVERIFY(svc.start());
    svc.on("GET", "/api/automations",
           Response::json({{"data",
                            {{{"id", ""}, {"title", "dropped"}},
                             {{"id", "a1"},
                              {"schedule",
                               {{"frequency", "weekly"}, {"weekdays", {7, "2", 2, 9, nullptr, 0}}}}}}},
                           {"meta", {{"enabled", "true"}, {"limit", "3"}, {"used", 1.6}}}}));
    auto client = clientOf(svc);
    const test::Outcome<AutomationList> outcome = finish(AutomationApi(*client).automations());
    QVERIFY(outcome.value);
    const AutomationList& list = *outcome.value;
    // Two entries came in; the one with an empty id is left out, since nothing could address it
    // later.
    QCOMPARE(list.data().size(), 1);
    QCOMPARE(list.data().front().id(), QStringLiteral("a1"));
    // From 7, "2", 2, 9, null and 0 only 2 and 7 remain: values outside 1 to 7 and the null go, a
    // day is listed once, and the result is sorted.
    QCOMPARE(list.data().front().schedule().weekdays(), (QList<int>{2, 7}));
    // The text "true" does not count as true; the flag needs a real JSON boolean.
    QVERIFY(!list.enabled());
    // Numbers are read more freely than flags: the text "3" gives 3, and 1.6 is rounded to 2 where
    // cutting it off would give 1.
    QCOMPARE(list.limit(), 3);
    QCOMPARE(list.used(), 2);
  }

  // The index column points into the ops vector of sendsAndReads(), so the rows and that vector
  // must stay in step. Bodies are compared as text, which makes the order of the keys part of the
  // expectation.
  void sendsAndReads_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("result");
    const QString read = QStringLiteral("a1|Veille|reminder|paused|weekly|09:30|1,4|running");
    // A default AutomationSchedule is daily at 08:00, and a missing title leaves its key out of
    // the body.
    QTest::newRow("create without a title")
        << 0 << "POST" << "/api/automations"
        << R"({"prompt":"Résume","kind":"task","notify_email":true,"schedule":{"frequency":"daily","time":"08:00"}})"
        << read;
    QTest::newRow("create with a title, weekly keeps only its days")
        << 1 << "POST" << "/api/automations"
        << R"({"title":"Veille","prompt":"Résume","kind":"reminder","notify_email":false,"schedule":{"frequency":"weekly","time":"07:05","weekdays":[1,5]}})"
        << read;
    // The slash in "a/b c" must become %2F, or the id would split into two path segments. The null
    // title has to reach the service as null, not be left out.
    QTest::newRow("update sends the map as it is, an id encoded")
        << 2 << "PATCH" << "/api/automations/a%2Fb%20c" << R"({"title":null,"notify_email":false})" << read;
    QTest::newRow("delete") << 3 << "DELETE" << "/api/automations/a1" << "" << "done";
    QTest::newRow("run") << 4 << "POST" << "/api/automations/a1/run" << "" << read;
    QTest::newRow("pause") << 5 << "POST" << "/api/automations/a1/pause" << "" << read;
    QTest::newRow("resume") << 6 << "POST" << "/api/automations/a1/resume" << "" << read;
  }

  void sendsAndReads() {
    QFETCH(int, index);
    QFETCH(QString, method);
    QFETCH(QString, target);
    QFETCH(QString, body);
    QFETCH(QString, result);
    const std::vector<AutomationOp> ops = {
        automationOp([](AutomationApi& a) {
          return a.createAutomation("task", true, "Résume", AutomationSchedule(), std::nullopt);
        }),
        automationOp([](AutomationApi& a) {
          return a.createAutomation("reminder", false, "Résume", weeklyWithEverything(), QStringLiteral("Veille"));
        }),
        automationOp([](AutomationApi& a) {
          return a.updateAutomation("a/b c", Json{{"title", nullptr}, {"notify_email", false}});
        }),
        automationOp([](AutomationApi& a) { return a.deleteAutomation("a1"); }),
        automationOp([](AutomationApi& a) { return a.runAutomation("a1"); }),
        automationOp([](AutomationApi& a) { return a.pauseAutomation("a1"); }),
        automationOp([](AutomationApi& a) { return a.resumeAutomation("a1"); }),
    };
    FakeService svc;
    QVERIFY(svc.start());
    // One answer serves every method and path, so a wrong address shows up in the comparison of
    // the target below. Delete, index 3, gets an answer without a body.
    svc.on("*", ".*", index == 3 ? Response::noContent() : Response::json({{"automation", kAutomation}}));
    auto client = clientOf(svc);
    AutomationApi api(*client);
    const test::Outcome<QString> outcome = finish(ops[size_t(index)](api));
    QVERIFY(!outcome.error);
    // Exactly one request, so the front one below is the operation's own and nothing was sent
    // beside it.
    QCOMPARE(svc.requestCount(), size_t(1));
    const Request r = svc.requests().front();
    QCOMPARE(QString::fromStdString(r.method), method);
    QCOMPARE(QString::fromStdString(r.target), target);
    QCOMPARE(QString::fromStdString(r.body), body);
    QCOMPARE(*outcome.value, result);
  }

  // An answer that parses as JSON but lacks a usable "automation" object must end as an error, not
  // as an empty Automation. The index belongs to the shorter ops list of this test: 0 run, 1
  // create, 2 pause.
  void answersWithoutTheAutomationFail_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("status");
    QTest::newRow("run, empty automation") << 0 << R"({"automation":{}})" << 202;
    QTest::newRow("run, under data") << 0 << R"({"data":{"id":"a1"}})" << 202;
    QTest::newRow("create, bare object") << 1 << R"({"id":"a1"})" << 201;
    QTest::newRow("pause, a list") << 2 << R"([{"id":"a1"}])" << 200;
  }

  void answersWithoutTheAutomationFail() {
    QFETCH(int, index);
    QFETCH(QString, answer);
    QFETCH(int, status);
    const std::vector<AutomationOp> ops = {
        automationOp([](AutomationApi& a) { return a.runAutomation("a1"); }),
        automationOp([](AutomationApi& a) {
          return a.createAutomation("task", true, "x", AutomationSchedule(), std::nullopt);
        }),
        automationOp([](AutomationApi& a) { return a.pauseAutomation("a1"); }),
    };
    FakeService svc;
    QVERIFY(svc.start());
    // Each row is answered with 200, yet the run rows expect 202 and the create row 201. The
    // status in the error therefore comes from the client's operation, not from this reply.
    svc.on("*", ".*", Response::text(answer.toStdString(), "application/json", 200));
    auto client = clientOf(svc);
    AutomationApi api(*client);
    const test::Outcome<QString> outcome = finish(ops[size_t(index)](api));
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->statusCode(), status);
    QCOMPARE(outcome.error->code().value_or(QString()), QStringLiteral("invalid_response"));
  }

  // The demo service: a run stays running for a few list reads, then ends.
  void demoServiceRunsPausesAndDeletes() {
    FakeService svc;
    svc.installService();
    // Each list request uses up one read. With 2, the first list after the run still shows it
    // running and the second shows it ended, so another list request in between would break the
    // two checks on runningNow().
    svc.state().slot<ContentStore>().automationRunReads = 2;
    QVERIFY(svc.start());
    auto client = clientOf(svc, QStringLiteral("alice-auto"));
    AutomationApi api(*client);

    const test::Outcome<AutomationList> first = finish(api.automations());
    QVERIFY(first.value);
    QVERIFY(first.value->enabled());
    // The demo account may start with automations of its own, so the test remembers the count and
    // compares with it at the end.
    const qsizetype count = first.value->data().size();
    QCOMPARE(first.value->used(), count);

    const test::Outcome<Automation> created =
        finish(api.createAutomation("task", true, "Résume la presse", AutomationSchedule(), std::nullopt));
    QVERIFY(created.value);
    const QString id = created.value->id();
    // A prompt of spaces ends as a 422 and must not leave a task behind; the count at the end
    // would be one too high if it did.
    const test::Outcome<Automation> blank =
        finish(api.createAutomation("task", true, "   ", AutomationSchedule(), std::nullopt));
    QVERIFY(blank.error);
    QCOMPARE(blank.error->statusCode(), 422);

    const test::Outcome<Automation> run = finish(api.runAutomation(id));
    QVERIFY(run.value && run.value->running());
    // Makes one list request per call. An id that is not in the list also counts as not running.
    auto runningNow = [&]() {
      const test::Outcome<AutomationList> list = finish(api.automations());
      for (const Automation& a : list.value->data())
        if (a.id() == id) return a.running();
      return false;
    };
    QVERIFY(runningNow());
    QVERIFY(!runningNow());

    QCOMPARE(finish(api.pauseAutomation(id)).value->status(), QStringLiteral("paused"));
    QCOMPARE(finish(api.resumeAutomation(id)).value->status(), QStringLiteral("active"));
    const test::Outcome<Automation> renamed = finish(api.updateAutomation(id, Json{{"title", "Presse"}}));
    QCOMPARE(renamed.value->title(), QStringLiteral("Presse"));
    QVERIFY(finish(api.deleteAutomation(id)).value);
    // The first delete has removed the task, so the second must find nothing.
    QCOMPARE(finish(api.deleteAutomation(id)).error->statusCode(), 404);
    QCOMPARE(finish(api.automations()).value->data().size(), count);
  }
};

QTEST_GUILESS_MAIN(TestAutomationApi)
#include "tst_automation_api.moc"
