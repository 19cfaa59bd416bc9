// The rules of the hub, the app screen, the run sheet and the progress
// views, without a screen: which creation may become an app and how the
// entry shows, the hand-over name, the quota and account summaries, an app
// card's lines, step states, result rows and the log's rows.
#include <QSignalSpy>
#include <QTest>

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "models/json.h"
#include "store_builds/build_app_screen_controller.h"
#include "store_builds/build_event_list_model.h"
#include "store_builds/build_result_list_model.h"
#include "store_builds/build_run_sheet_controller.h"
#include "store_builds/build_step_list_model.h"
#include "store_builds/store_build_hub.h"
#include "util/bounded_text.h"
#include "util/clock.h"

using namespace tavro;
using namespace tavro::storebuild;

namespace {

// The parse result is dereferenced unchecked, so a fixture must be valid JSON. Fields left out
// fall back to what fromJson gives them, which several tests below rely on: a build without
// build_number reads as build 0.
StoreBuild sbrBuild(const char* json) { return StoreBuild::fromJson(*parseJson(std::string_view(json))); }
BuildApp sbrApp(const char* json) { return BuildApp::fromJson(*parseJson(std::string_view(json))); }

}  // namespace

// Pure-rule tests: a slot feeds literal values or small JSON fixtures to a free function or a list
// model and compares the outcome, with no window and no service. Slots ending in _data fill the
// table for the slot of the same name, which Qt Test then runs once per row. The clock is the one
// piece of global state touched here, and the test that sets it clears it again.
class TestStoreBuildHubRules : public QObject {
  Q_OBJECT
  L10n scope_{QStringLiteral("en")};
  // The expected texts below are English literals, which rests on scope_ having been built with
  // "en" before a test asks for a translation.
  const AppLocalizations& l10n() const { return AppLocalizations::of(); }

 private slots:
  void creationBuildable_data() {
    QTest::addColumn<bool>("writing");
    QTest::addColumn<QString>("messageId");
    QTest::addColumn<QString>("stack");
    QTest::addColumn<bool>("buildable");
    // The first three rows cover the accepted stacks. The last three start from the accepted web
    // row and change one input at a time, so a failing row points at the condition that broke.
    QTest::newRow("finished web") << false << "m1" << "web" << true;
    QTest::newRow("react") << false << "m1" << "react" << true;
    QTest::newRow("flutter") << false << "m1" << "flutter" << true;
    QTest::newRow("still streaming") << true << "m1" << "web" << false;
    QTest::newRow("no message id") << false << "" << "web" << false;
    QTest::newRow("another stack") << false << "m1" << "vue" << false;
  }
  void creationBuildable() {
    QFETCH(bool, writing);
    QFETCH(QString, messageId);
    QFETCH(QString, stack);
    QFETCH(bool, buildable);
    // The storebuild:: prefix is needed: inside this class the plain name finds the test slot,
    // which hides the function under test. The same goes for handOverName and stepStates below.
    QCOMPARE(storebuild::creationBuildable(writing, messageId, stack), buildable);
  }

  // Size and place decide together. Outside the app bar just the regular size shows the entry, as
  // an icon. In the app bar regular gains a label, compact falls back to the icon and the icon
  // size drops the entry.
  void entryBySizeAndPlace_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("inAppBar");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("labelled");
    // The enum travels as an int, so the column needs no metatype of its own; the test casts it
    // back with EntrySize(size).
    QTest::newRow("regular outside: icon") << int(EntrySize::regular) << false << true << false;
    QTest::newRow("compact outside: none") << int(EntrySize::compact) << false << false << false;
    QTest::newRow("icon outside: none") << int(EntrySize::icon) << false << false << false;
    QTest::newRow("regular in app bar: labelled") << int(EntrySize::regular) << true << true << true;
    QTest::newRow("compact in app bar: icon") << int(EntrySize::compact) << true << true << false;
    QTest::newRow("icon in app bar: none") << int(EntrySize::icon) << true << false << false;
  }
  void entryBySizeAndPlace() {
    QFETCH(int, size);
    QFETCH(bool, inAppBar);
    QFETCH(bool, shown);
    QFETCH(bool, labelled);
    QCOMPARE(entryShown(EntrySize(size), inAppBar), shown);
    // The label is compared just for a shown entry, so the labelled column has no effect on the
    // hidden rows.
    if (shown) QCOMPARE(entryLabelled(EntrySize(size), inAppBar), labelled);
  }

  // The name is the title's first 30 characters, and trimming belongs to the cut. "Les recettes de
  // grand-mère ici!" has 31 characters and loses the exclamation mark. In "Une application de café
  // et de thé" character 30 is a blank, so the result shrinks to 29. The last title is short
  // enough to stay uncut and keeps its outer blanks.
  void handOverName_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("31 characters: first 30, trimmed")
        << QStringLiteral("Les recettes de grand-mère ici!") << QStringLiteral("Les recettes de grand-mère ici");
    QTest::newRow("cut before a blank is trimmed") << QStringLiteral("Une application de café et de thé")
                                                   << QStringLiteral("Une application de café et de");
    QTest::newRow("exactly 30 kept whole, blanks too") << QStringLiteral(" 28 characters long here ok ")
                                                       << QStringLiteral(" 28 characters long here ok ");
  }
  void handOverName() {
    QFETCH(QString, title);
    QFETCH(QString, name);
    QCOMPARE(storebuild::handOverName(title), name);
  }

  // The bar is used divided by limit, held at 1: 4 of 5 gives 0.8, and 7 of 5 gives 1.0 instead of
  // 1.4. A limit of 0 can't be divided by, so it yields an empty bar and no danger, although the
  // text still says that no builds are left.
  void quota_data() {
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("left");
    QTest::addColumn<qreal>("bar");
    QTest::addColumn<bool>("danger");
    QTest::newRow("limit 0: zero form, empty accent bar") << 3 << 0 << "No builds left this month" << 0.0 << false;
    QTest::newRow("all used: full and red") << 5 << 5 << "No builds left this month" << 1.0 << true;
    QTest::newRow("one left") << 4 << 5 << "1 build left this month" << 0.8 << false;
    QTest::newRow("over the limit held") << 7 << 5 << "No builds left this month" << 1.0 << true;
  }
  void quota() {
    QFETCH(int, used);
    QFETCH(int, limit);
    QFETCH(QString, left);
    QFETCH(qreal, bar);
    QFETCH(bool, danger);
    const QuotaView view = quotaView(l10n(), BuildQuota({.used = used, .limit = limit}));
    QCOMPARE(view.left, left);
    QCOMPARE(view.bar, bar);
    QCOMPARE(view.danger, danger);
    // The detail line keeps the raw numbers, so the row over its limit reads "7 of 5 used" while
    // its bar stops at full.
    QCOMPARE(view.detail, QStringLiteral("%1 of %2 used").arg(used).arg(limit));
    // quotaUsedUp must agree with the red bar. With a limit of 0 both are false, which is what
    // keeps a start possible in that case.
    QCOMPARE(quotaUsedUp(BuildQuota({.used = used, .limit = limit})), danger);
  }

  // One ok account is enough for the ok tone, whatever else is in the list. Without one, a list of
  // invalid accounts is a danger, and an unchecked account among them softens that to muted. An
  // empty list has neither tone nor pill, just the "Not connected" text.
  void accountSummaryPill_data() {
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QString>("tone");
    QTest::addColumn<QString>("count");
    QTest::newRow("none") << QStringList{} << "" << "Not connected";
    QTest::newRow("one ok among invalid") << QStringList{"invalid", "ok"} << "ok" << "2 accounts";
    QTest::newRow("only invalid") << QStringList{"invalid"} << "danger" << "1 account";
    QTest::newRow("invalid and unchecked") << QStringList{"invalid", "unchecked"} << "muted" << "2 accounts";
  }
  void accountSummaryPill() {
    QFETCH(QStringList, statuses);
    QFETCH(QString, tone);
    QFETCH(QString, count);
    QList<StoreAccount> accounts;
    // The status text goes through fromKey and is dereferenced unchecked, so a new row must use a
    // key that AccountStatus knows. The ids are simply the positions 0, 1 and so on.
    for (const QString& status : statuses)
      accounts << StoreAccount({.id = QString::number(accounts.size()),
                                .status = *fromKey<AccountStatus>(std::string_view(status.toStdString()))});
    const AccountSummary summary = accountSummary(l10n(), accounts);
    QCOMPARE(summary.tone, tone);
    QCOMPARE(summary.count, count);
    QCOMPARE(summary.pill.isEmpty(), statuses.isEmpty());
  }

  // Equal Android and iOS identifiers collapse into one, different ones are joined by a middle
  // dot, and a missing one leaves no separator behind. The status line prefers the last build's
  // version, falls back to its date when it has no version, and says so when there has been no
  // build.
  void appCardLines() {
    QCOMPARE(appIdentifiers(sbrApp(R"({"id":1,"android_package":"com.a","ios_bundle_id":"com.a"})")), QStringLiteral("com.a"));
    QCOMPARE(appIdentifiers(sbrApp(R"({"id":1,"android_package":"com.a","ios_bundle_id":"com.b"})")),
             QStringLiteral("com.a · com.b"));
    QCOMPARE(appIdentifiers(sbrApp(R"({"id":1,"ios_bundle_id":"com.b"})")), QStringLiteral("com.b"));
    QCOMPARE(appCardStatus(l10n(), sbrApp(R"({"id":1})")), QStringLiteral("Never built yet"));
    QCOMPARE(appCardStatus(l10n(), sbrApp(R"({"id":1,"last_build":{"id":"b","version_name":"1.2.0","status":"running"}})")),
             QStringLiteral("1.2.0 (build 0)"));
    // Just the beginning is compared, which keeps the way the date is written out of this test.
    QVERIFY(appCardStatus(l10n(), sbrApp(R"({"id":1,"last_build":{"id":"b","queued_at":"2026-03-04T10:00:00Z"}})"))
                .startsWith(QStringLiteral("Last build on ")));
  }

  // The plan comes from the build's targets and publish flags, and the states from its status and
  // current step. Steps before the current one are done and those after it wait, or are skipped
  // once the build has failed or been cancelled. A step without work is not planned: signing
  // appears with an iPhone target, and publishing_apple is absent when its flag is false.
  void stepStates_data() {
    QTest::addColumn<QString>("build");
    QTest::addColumn<QStringList>("states");
    QTest::newRow("running without a step: the first is current")
        << R"({"id":"b","status":"running","targets":["android_aab"]})"
        << QStringList{"preparing:current", "building_android:waiting", "uploading:waiting"};
    // The stores' results outrank the position in the plan: publishing_google comes after the
    // failed signing step, yet it is done because the results report Google as ok.
    QTest::newRow("failed at signing, Google ok")
        << R"({"id":"b","status":"failed","step":"signing","targets":["android_aab","ios_ipa"],
              "publish":{"google":true,"apple":false},"results":{"google":{"status":"ok"}}})"
        << QStringList{"preparing:done", "building_android:done", "signing:failed", "building_ios:skipped",
                       "uploading:skipped", "publishing_google:done"};
    QTest::newRow("cancelled without a step")
        << R"({"id":"b","status":"cancelled","targets":["android_apk"]})"
        << QStringList{"preparing:skipped", "building_android:skipped", "uploading:skipped"};
    QTest::newRow("iPhone only plans no Android step")
        << R"({"id":"b","status":"queued","targets":["ios_ipa"],"publish":{"apple":true}})"
        << QStringList{"preparing:waiting", "signing:waiting", "building_ios:waiting", "uploading:waiting",
                       "publishing_apple:waiting"};
    QTest::newRow("succeeded: all done")
        << R"({"id":"b","status":"succeeded","targets":["android_apk"]})"
        << QStringList{"preparing:done", "building_android:done", "uploading:done"};
  }
  void stepStates() {
    QFETCH(QString, build);
    QFETCH(QStringList, states);
    QStringList got;
    for (const auto& [step, state] : storebuild::stepStates(sbrBuild(build.toUtf8().constData())))
      got << keyOf(step) + u':' + stepStateKey(state);
    QCOMPARE(got, states);
  }

  // The connector under a step follows the plan as it grows: the step that
  // was last gets one once another step comes after it, and only the new
  // last one goes without.
  void theConnectorFollowsTheLastStep() {
    BuildStepListModel steps;
    // Collects the keys of the rows whose LastRole is true. A list rather than a single key also
    // catches two rows claiming to be last.
    const auto lastOf = [&] {
      QStringList out;
      for (int row = 0; row < steps.rowCount(); ++row)
        if (steps.data(steps.index(row), BuildStepListModel::LastRole).toBool())
          out << steps.data(steps.index(row), BuildStepListModel::KeyRole).toString();
      return out;
    };
    steps.setSteps(storebuild::stepStates(sbrBuild(R"({"id":"b","status":"queued"})")));
    QCOMPARE(lastOf(), QStringList{QStringLiteral("uploading")});
    // Attached after the first setSteps, so it records just the changes made by the second one.
    QSignalSpy changed(&steps, &QAbstractItemModel::dataChanged);
    steps.setSteps(storebuild::stepStates(sbrBuild(R"({"id":"b","status":"running","step":"building_android",
        "targets":["android_aab"],"publish":{"google":true}})")));
    QCOMPARE(lastOf(), QStringList{QStringLiteral("publishing_google")});
    // The new plan is preparing, building_android, uploading, publishing_google, so uploading sits
    // in row 2 and must lie within a reported range. The role list must name LastRole: an empty
    // list, which Qt reads as a change of all roles, would not pass here.
    const bool told = std::any_of(changed.begin(), changed.end(), [&](const QList<QVariant>& args) {
      return args.at(0).toModelIndex().row() <= steps.indexOf(int(BuildStep::uploading)) &&
             args.at(1).toModelIndex().row() >= steps.indexOf(int(BuildStep::uploading)) &&
             args.at(2).value<QList<int>>().contains(BuildStepListModel::LastRole);
    });
    QVERIFY(told);
  }

  void resultRowsOfFiles() {
    // Fixes the present at 10:00:00, so the first file, which expires at 09:59:59, is one second
    // too old and the third has sixteen days left.
    setTavroNow([] { return QDateTime::fromString(QStringLiteral("2026-03-04T10:00:00Z"), Qt::ISODate); });
    const StoreBuild build = sbrBuild(R"({"id":"b","status":"succeeded","targets":["android_aab","android_apk","ios_ipa"],
        "artifacts":[{"kind":"android_aab","size":2048,"expires_at":"2026-03-04T09:59:59Z"},
                     {"kind":"android_apk","size":2048},
                     {"kind":"ios_ipa","size":2048,"expires_at":"2026-03-20T10:00:00Z"}],
        "results":{"ios_ipa":{"status":"failed","error":"signing_failed","detail":"codesign exited 1"}}})");
    const QList<ResultRow> rows = resultRows(l10n(), build, tavroNow());
    // The fixed clock is cleared before the first comparison, because a failing QCOMPARE returns
    // from the test at once and would leave the clock set for the tests after it.
    setTavroNow({});
    QCOMPARE(rows.size(), 3);
    // Expired a second ago: said so, no download.
    QVERIFY(rows[0].subtitle.endsWith(QStringLiteral("expired: build again to get it")));
    QCOMPARE(rows[0].button, QString());
    // No expiry: the size alone, and the button.
    QCOMPARE(rows[1].subtitle, QStringLiteral("2 KB"));
    QCOMPARE(rows[1].button, QStringLiteral("download"));
    // A file can be there while its target has no entry in the results: the pill then reads "Not
    // done" even though the build as a whole succeeded.
    QCOMPARE(rows[1].pill, QStringLiteral("Not done"));
    // A failed target: its failure title instead of the size, no download.
    QCOMPARE(rows[2].tone, QStringLiteral("danger"));
    QVERIFY(!rows[2].subtitle.contains(QStringLiteral("KB")));
    QCOMPARE(rows[2].detail, QStringLiteral("codesign exited 1"));
    QCOMPARE(rows[2].button, QString());
  }

  // With no targets the rows are the stores' alone, Google before Apple. The version code 7 comes
  // from the build number, as Google's result carries none, and a draft release adds the hint to
  // finish it in the console. Apple's skip names the missing file through its reason.
  void resultRowsOfStores() {
    const StoreBuild build = sbrBuild(R"({"id":"b","status":"failed","build_number":7,"targets":[],
        "publish":{"google":true,"apple":true},
        "results":{"google":{"status":"ok","track":"internal","release_status":"draft"},
                   "apple":{"status":"skipped","reason":"ios_ipa"}}})");
    const QList<ResultRow> rows = resultRows(l10n(), build, QDateTime::currentDateTimeUtc());
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows[0].subtitle.contains(QStringLiteral("version code 7")));
    QVERIFY(rows[0].subtitle.endsWith(QStringLiteral("finish the release in the Play Console.")));
    QCOMPARE(rows[0].consoleUrl, QStringLiteral("https://play.google.com/console"));
    QCOMPARE(rows[1].subtitle, QStringLiteral("Not published: the .ipa file wasn't produced."));
    // A build with neither targets nor stores gives no rows, even without a valid time to compare
    // with.
    QVERIFY(resultRows(l10n(), sbrBuild(R"({"id":"b","status":"running"})"), QDateTime()).isEmpty());
  }

  // follow receives the whole log and returns how many rows it added. While the known rows are
  // unchanged it inserts just the tail, so a view can keep its place: 3 rows, then 2 more, then
  // none for the same list. A changed first event is no continuation, so the model resets and
  // counts all 5 as new.
  void theLogAppendsAndKeepsItsRows() {
    BuildEventListModel model;
    QList<BuildEvent> events;
    for (int i = 0; i < 3; ++i) events << BuildEvent({.message = QString::number(i)});
    QCOMPARE(model.follow(events, QStringLiteral("en")), 3);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    events << BuildEvent({.message = QStringLiteral("3")}) << BuildEvent({.message = QStringLiteral("4")});
    QCOMPARE(model.follow(events, QStringLiteral("en")), 2);
    QCOMPARE(inserted.size(), 1);
    // Argument 1 of rowsInserted is the first new row: the two additions start at row 3, after
    // rows 0 to 2.
    QCOMPARE(inserted.first().at(1).toInt(), 3);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(model.follow(events, QStringLiteral("en")), 0);
    // A log that is not a continuation starts over.
    events.first() = BuildEvent({.message = QStringLiteral("other")});
    QCOMPARE(model.follow(events, QStringLiteral("en")), 5);
    QCOMPARE(reset.size(), 1);
    QCOMPARE(model.rowCount(), 5);
  }

  // The service's lines read in the interface's direction, a build
  // machine's output left to right in every language, also when a line
  // starts with a word of the other script.
  void logLinesTakeTheirDirection_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("runner");
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("ar, the service") << QStringLiteral("ar") << false << true;
    QTest::newRow("ar, a build machine") << QStringLiteral("ar") << true << false;
    QTest::newRow("de, the service") << QStringLiteral("de") << false << false;
  }
  void logLinesTakeTheirDirection() {
    QFETCH(QString, language);
    QFETCH(bool, runner);
    QFETCH(bool, rightToLeft);
    BuildEventListModel model;
    // The message starts with a Latin word and goes on in Arabic, so a direction guessed from the
    // text itself would come out left to right and fail the Arabic service row.
    const QString message = QString::fromUtf8("Café Crème: بدأ البناء");
    model.follow({BuildEvent({.message = message, .fromRunner = runner})}, language);
    const QModelIndex row = model.index(0);
    QCOMPARE(model.data(row, BuildEventListModel::RightToLeftRole).toBool(), rightToLeft);
    // The direction is also written into the text as an invisible mark in front: U+200F for right
    // to left, U+200E for left to right. Code that compares or measures a message has to allow for
    // this extra character.
    QCOMPARE(model.data(row, BuildEventListModel::MessageRole).toString(),
             QChar(rightToLeft ? 0x200F : 0x200E) + message);
  }

  // A 4 MB line of the person's own build had not been laid out after five
  // minutes: the row gets its start, with the controls it holds shown.
  void aLongLogLineShowsItsStart() {
    BuildEventListModel model;
    const QString huge(4 * 1024 * 1024, QLatin1Char('x'));
    QCOMPARE(model.follow({BuildEvent({.message = huge}), BuildEvent({.message = QStringLiteral("\x1b[31mred\u202E")})},
                          QStringLiteral("en")),
             2);
    const QString shown = model.data(model.index(0), BuildEventListModel::MessageRole).toString();
    // The row's direction mark, the start, an ellipsis.
    QCOMPARE(shown.size(), kShownTextChars + 2);
    // mid(1) steps over the direction mark to reach the line's own text.
    QVERIFY(shown.mid(1).startsWith(QStringLiteral("xxxx")) && shown.endsWith(QChar(0x2026)));
    // Control characters are replaced by something visible: the escape character becomes its
    // symbol U+241B, and the override U+202E is spelled out as text, so it can no longer reorder
    // the row.
    QCOMPARE(model.data(model.index(1), BuildEventListModel::MessageRole).toString(),
             QChar(0x200E) + QStringLiteral("\u241B[31mred\\u202E"));
  }

  // An update is offered when the creation's message id is neither empty nor the one the app
  // already has. A checklist not yet fetched (nullopt) shows the introduction, while an empty one
  // means that all is good; the two must stay distinct. Missing and error entries block and ok
  // ones don't, so two of the three items here are counted and listed.
  void appScreenRules() {
    const BuildApp app = sbrApp(R"({"id":1,"message_id":"m1"})");
    QVERIFY(!messageIdToBuild(QStringLiteral("m1"), app));
    QVERIFY(!messageIdToBuild(QString(), app));
    QCOMPARE(messageIdToBuild(QStringLiteral("m2"), app), QStringLiteral("m2"));
    QCOMPARE(checklistSubtitle(l10n(), std::nullopt), l10n().storeBuildChecklistIntro());
    QCOMPARE(checklistSubtitle(l10n(), QList<ChecklistItem>{}), l10n().storeBuildChecklistAllGood());
    const QList<ChecklistItem> items{ChecklistItem({.key = QStringLiteral("icon"), .status = CheckStatus::missing}),
                                     ChecklistItem({.key = QStringLiteral("creation"), .status = CheckStatus::ok}),
                                     ChecklistItem({.key = QStringLiteral("keystore"), .status = CheckStatus::error})};
    QCOMPARE(checklistSubtitle(l10n(), items), QStringLiteral("2 things to fix before building"));
    const QStringList lines = blockingLines(l10n(), items).split(u'\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).startsWith(QStringLiteral("• ")));
  }

  // The order in which targets were picked is dropped for a fixed one: bundle, APK, then iPhone.
  // An iOS bundle id alone does not make the iPhone target available, as the second half shows.
  void targetsGoOutInTheirOrder() {
    QCOMPARE(orderedTargets({BuildTarget::iosIpa, BuildTarget::androidApk, BuildTarget::androidAab}),
             (QList<BuildTarget>{BuildTarget::androidAab, BuildTarget::androidApk, BuildTarget::iosIpa}));
    const BuildApp noApple = sbrApp(R"({"id":1,"android_package":"a.b","ios_bundle_id":"a.b"})");
    QVERIFY(targetAvailable(noApple, BuildTarget::androidApk));
    QVERIFY(!targetAvailable(noApple, BuildTarget::iosIpa));
  }
};

// A QCoreApplication is enough, since no test here opens a window. The .moc include has to follow
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestStoreBuildHubRules)
#include "tst_store_build_hub_rules.moc"
