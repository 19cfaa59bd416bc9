// The demo keeps each account's own state: its usage and plan, tasks whose
// times agree with their schedules, builds whose files end as they did.
#include <QDateTime>
#include <QTest>
#include <QTimeZone>
#include <algorithm>

#include "demo/content_store.h"
#include "demo/store_builds.h"
#include "fake_service.h"
#include "tools/demo_client.h"

using tavro::fake::Json;
using tavro::test::DemoClient;

namespace {

// Each slot, and each data row, builds its own service, so no account, plan or task carries over
// from one to the next.
struct DemoAccountsFixture {
  tavro::fake::FakeService svc;

  DemoAccountsFixture() {
    svc.installService();
    // Without a delay, scripted replies finish at once and do not eat into the client's wait
    // limit.
    svc.state().slot<tavro::fake::ContentStore>().replyDelayMs = 0;
    (void)svc.start();
  }
};

// Serves usage and billing answers alike. A missing plan gives an empty string, which fails the
// comparison cleanly; the holder itself must be an object, since value() throws on other types.
std::string planOf(const Json& holder) { return holder.value("plan", Json::object()).value("key", ""); }

// Anything but a string gives an invalid QDateTime, which callers can catch with isValid().
QDateTime momentOf(const Json& text) {
  return text.is_string() ? QDateTime::fromString(QString::fromStdString(text.get<std::string>()), Qt::ISODate)
                          : QDateTime();
}

// The task is copied out, so it stays usable after the list is gone; an unknown id gives null.
Json findTask(const Json& list, const std::string& id) {
  for (const Json& task : list)
    if (task.value("id", "") == id) return task;
  return nullptr;
}

}  // namespace

class TestDemoAccounts : public QObject {
  Q_OBJECT

 private slots:
  // The demo account joins a team and leaves it while a guest comes and
  // spends a reset: each reads its own plan and meters throughout.
  void usageIsEachAccountsOwn() {
    // Both clients talk to the same service and differ only in their token, so a value leaking
    // between accounts would show.
    DemoAccountsFixture f;
    DemoClient demo(f.svc, "en");
    demo.signInAsDemo();
    DemoClient guest(f.svc, "en");
    guest.signInAsGuest();
    QVERIFY(!guest.token.empty());

    QCOMPARE(demo.send("POST", "/api/invitations/invite-valid/accept").status, 200);
    QCOMPARE(planOf(demo.get("/api/usage")), std::string("team"));
    QCOMPARE(planOf(guest.get("/api/usage")), std::string("guest"));

    QCOMPARE(guest.send("POST", "/api/usage/resets/r-1/use").status, 200);
    const Json guestUsage = guest.get("/api/usage");
    QVERIFY(guestUsage["resets"].empty());
    // The default of -1 keeps a missing percent apart from a real 0.
    QCOMPARE(guestUsage["window"].value("percent", -1), 0);
    const Json demoUsage = demo.get("/api/usage");
    QCOMPARE(demoUsage["resets"].size(), size_t(1));
    // The guest's reset emptied the guest's window only; the demo account keeps its 12 percent and
    // its own reset.
    QCOMPARE(demoUsage["window"].value("percent", -1), 12);

    QCOMPARE(demo.send("POST", "/api/organization/leave").status, 204);
    // Usage and billing are separate endpoints, and both have to show the plan change after
    // leaving the team.
    QCOMPARE(planOf(demo.get("/api/usage")), std::string("free"));
    QCOMPARE(planOf(demo.get("/api/billing")), std::string("free"));
    QVERIFY(demo.get("/api/organization")["organization"].is_null());
    // A scripted reply counts on the account that sent it alone, and its
    // "done" names that account's plan.
    const std::string conversation = guest.post("/api/conversations")["conversation"].value("id", "");
    // The answer is an event stream and not one JSON document, so the raw body is needed, which
    // post() would drop.
    const tavro::test::DemoAnswer sent =
        guest.send("POST", "/api/conversations/" + conversation + "/messages", {{"content", "#script every-event x"}});
    const auto events = tavro::test::demoEvents(sent.body);
    // Checked before back(), which is undefined on an empty vector.
    QVERIFY(!events.empty());
    QCOMPARE(events.back().first, std::string("done"));
    QCOMPARE(planOf(events.back().second["usage"]), std::string("guest"));
    QCOMPARE(guest.get("/api/usage")["window"].value("messages_used", 0), 3);
    QVERIFY(!demo.get("/api/usage")["window"].contains("messages_used"));
  }

  // A task's next run is its schedule's first time after now, in the
  // schedule's zone, else the account's, else the service's; a paused task
  // has none.
  void nextRunAgreesWithTheSchedule_data() {
    QTest::addColumn<QString>("accountZone");  // empty: none set
    QTest::addColumn<QString>("zone");         // where the schedule's times are read
    QTest::addColumn<QString>("schedule");
    // Upper bound in days for how far ahead the next run may lie.
    QTest::addColumn<int>("withinDays");
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    QTest::newRow("daily, the account's zone") << "America/Toronto"
                                               << "America/Toronto"
                                               << R"({"frequency":"daily","time":"08:00"})" << 1;
    QTest::newRow("daily, no zone set: the service's") << ""
                                                       << "Europe/Paris"
                                                       << R"({"frequency":"daily","time":"23:45"})" << 1;
    // Weekdays count from Monday as 1, as in QDate::dayOfWeek(), so these are Monday and Thursday.
    QTest::newRow("weekly") << "Asia/Tokyo"
                            << "Asia/Tokyo"
                            << R"({"frequency":"weekly","time":"09:30","weekdays":[1,4]})" << 7;
    // No month has more than 31 days, so the bound holds even between two months that both have a
    // 31st.
    QTest::newRow("monthly, past the month's end") << "America/Toronto"
                                                   << "America/Toronto"
                                                   << R"({"frequency":"monthly","time":"06:15","month_day":31})" << 31;
    // The date is this machine's tomorrow but is read in UTC. Just after midnight at UTC+14, noon
    // UTC on that date is two days and two hours away, hence a bound of 3.
    QTest::newRow("once") << "UTC"
                          << "UTC" << QString(R"({"frequency":"once","time":"12:00","date":"%1"})").arg(tomorrow) << 3;
    // The account's zone differs on purpose, so the run lands on 07:00 in Tokyo only if the
    // schedule's own zone wins.
    QTest::newRow("the schedule's own zone") << "America/Toronto"
                                             << "Asia/Tokyo"
                                             << R"({"frequency":"daily","time":"07:00","timezone":"Asia/Tokyo"})" << 1;
  }
  void nextRunAgreesWithTheSchedule() {
    QFETCH(QString, accountZone);
    QFETCH(QString, zone);
    QFETCH(QString, schedule);
    QFETCH(int, withinDays);
    DemoAccountsFixture f;
    DemoClient c(f.svc, "en");
    c.signInAsDemo();
    if (!accountZone.isEmpty())
      QCOMPARE(c.send("PATCH", "/api/me", {{"timezone", accountZone.toStdString()}}).status, 200);
    const Json asked = Json::parse(schedule.toStdString());
    // The two clock readings enclose the requests: the run must lie after the first, and the upper
    // bound is counted from the second, so slow requests cannot break either check.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const Json created = c.post("/api/automations", {{"prompt", "Check the news"}, {"schedule", asked}})["automation"];
    const Json listed = c.get("/api/automations");
    const QDateTime after = QDateTime::currentDateTimeUtc();
    // The list names the account's zone even when a schedule brings its own: the last row expects
    // America/Toronto here, not Asia/Tokyo.
    QCOMPARE(listed["meta"].value("timezone", ""), (accountZone.isEmpty() ? zone : accountZone).toStdString());
    const std::string id = created.value("id", "");
    // The answer to creating the task and its entry in the list must both satisfy the schedule.
    for (const Json& task : {created, findTask(listed["data"], id)}) {
      // Times are compared as wall-clock times in the schedule's zone, whatever offset the service
      // wrote.
      const QDateTime next = momentOf(task["next_run_at"]).toTimeZone(QTimeZone(zone.toUtf8()));
      QVERIFY(next.isValid());
      QVERIFY(next > before);
      QVERIFY(next <= after.addDays(withinDays).addSecs(3600));  // a clock change at most
      QCOMPARE(next.time().toString(QStringLiteral("HH:mm")), QString::fromStdString(asked.value("time", "")));
      const std::string frequency = asked.value("frequency", "");
      if (frequency == "weekly") QVERIFY(next.date().dayOfWeek() == 1 || next.date().dayOfWeek() == 4);
      // Day 31 falls back to the last day of a shorter month, for example 30 in April.
      if (frequency == "monthly") QCOMPARE(next.date().day(), std::min(31, next.date().daysInMonth()));
      if (frequency == "once")
        QCOMPARE(next.date().toString(Qt::ISODate), QString::fromStdString(asked.value("date", "")));
    }
    QCOMPARE(c.send("POST", "/api/automations/" + id + "/pause").status, 200);
    QVERIFY(!findTask(c.get("/api/automations")["data"], id).contains("next_run_at"));
    const Json resumed = c.post("/api/automations/" + id + "/resume")["automation"];
    // Resuming brings back the very moment listed before the pause, compared as JSON text.
    QCOMPARE(resumed["next_run_at"].dump(), findTask(listed["data"], id)["next_run_at"].dump());
  }

  // The sample task runs every day at 8:00 in the account's zone: its next
  // run and its last one stand at 8:00, a day apart; the paused one has none.
  void sampleTasksAgreeWithTheirSchedules() {
    DemoAccountsFixture f;
    DemoClient c(f.svc, "en");
    c.signInAsDemo();
    // The zone is set before the list is read, so the sample times have to follow the account's
    // zone and not the service's.
    QCOMPARE(c.send("PATCH", "/api/me", {{"timezone", "Pacific/Auckland"}}).status, 200);
    const Json list = c.get("/api/automations")["data"];
    const QTimeZone zone("Pacific/Auckland");
    const Json daily = findTask(list, "auto_1");
    const QDateTime next = momentOf(daily["next_run_at"]).toTimeZone(zone);
    const QDateTime last = momentOf(daily["last_run"]["at"]).toTimeZone(zone);
    QCOMPARE(next.time(), QTime(8, 0));
    QCOMPARE(last.time(), QTime(8, 0));
    // Calendar dates are compared, not 24 hours, because a day with a clock change lasts 23 or 25.
    QCOMPARE(last.date().addDays(1), next.date());
    QVERIFY(last <= QDateTime::currentDateTimeUtc());
    QVERIFY(!findTask(list, "auto_2").contains("next_run_at"));
  }

  // A succeeded build reports each of its files done; a failed one none.
  void finishedBuildReportsItsFiles_data() {
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("filesDone");
    QTest::newRow("succeeded") << "succeeded" << true;
    QTest::newRow("failed") << "failed" << false;
  }
  void finishedBuildReportsItsFiles() {
    QFETCH(QString, end);
    QFETCH(bool, filesDone);
    DemoAccountsFixture f;
    {
      // The block frees the lock again before the first request is sent.
      std::lock_guard lock(f.svc.state().lock());
      // The outcome is chosen before the build is created.
      f.svc.state().slot<tavro::fake::StoreBuildDemo>().endStatus = end.toStdString();
    }
    DemoClient c(f.svc, "en");
    c.signInAsDemo();
    const Json targets = {"android_aab", "android_apk", "ios_ipa"};
    const std::string id =
        c.post("/api/build/apps/7/builds", {{"targets", targets}, {"publish", {{"google", true}}}})["build"].value("id",
                                                                                                                   "");
    // It starts as an empty object because value() in the loop condition would throw on null.
    Json build = Json::object();
    // Each read may show a build still under way. Twelve reads at most keep a build that never
    // ends from hanging the test; the next check then fails and shows the last status.
    for (int read = 0; read < 12 && build.value("status", "") != end.toStdString(); ++read)
      build = c.get("/api/build/builds/" + id)["build"];
    QCOMPARE(build.value("status", ""), end.toStdString());
    const Json results = build.value("results", Json::object());
    for (const Json& target : targets) {
      const std::string key = target.get<std::string>();
      // A succeeded build must list all three targets; a failed one must list none of them, not
      // even with an error status.
      QCOMPARE(results.contains(key), filesDone);
      if (filesDone) QCOMPARE(results[key].value("status", ""), std::string("ok"));
    }
    // Publishing to a store is reported among the results too, next to the files and under the
    // store's key.
    QCOMPARE(results.contains("google"), filesDone);
  }
};

// No slot shows a window, so a core application is enough; its event loop carries the network
// replies.
QTEST_GUILESS_MAIN(TestDemoAccounts)
#include "tst_demo_accounts.moc"
