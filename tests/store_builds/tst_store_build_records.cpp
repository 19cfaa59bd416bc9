// Store-build records read leniently from odd input, and written back in the
// service's key order: flags, identifiers, defaults that an empty text does
// not take, clamped progress, planned steps, durations, suggested actions,
// the draft's nulls and the identifiers written as numbers only when exact.
#include <QTest>

#include "support/json_parse.h"
#include "store_builds/store_build_records.h"

using namespace tavro;
using namespace tavro::storebuild;

// Feeds small JSON texts through the record readers and compares the values that come out, then
// builds records and a draft in code and compares the JSON they write. Where a slot has a partner
// with the suffix _data, Qt Test runs the partner first and then the slot once per row, and QFETCH
// picks columns by name, so names and types must agree in both. The cases share no state and can
// run in any order. The declaration here lets a list of build steps be a column of the planned
// steps table.
Q_DECLARE_METATYPE(QList<tavro::storebuild::BuildStep>)

namespace {

// Times are whole seconds from a fixed UTC moment, so writing one as ISO text, which drops
// milliseconds, and reading it back loses nothing, and results do not depend on the clock or the
// local zone.
QDateTime sbrAt(int seconds) { return QDateTime::fromSecsSinceEpoch(1800000000 + seconds, Qt::UTC); }

}  // namespace

// Qt Test finds the cases through the meta-object, so a new one must be a private slot to run. A
// failing QCOMPARE or QVERIFY returns from its slot at once, which lets later lines rely on the
// earlier checks.
class TestStoreBuildRecords : public QObject {
  Q_OBJECT

 private slots:
  // The two flags have opposite defaults: with the key absent, enabled reads true and allowed
  // reads false. A null enabled counts as absent.
  void overviewFlags_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("neither key") << "{}" << true << false;
    QTest::newRow("enabled null") << R"({"enabled": null})" << true << false;
    QTest::newRow("enabled text 0") << R"({"enabled": "0", "allowed": "1"})" << false << true;
    QTest::newRow("enabled false, allowed true") << R"({"enabled": false, "allowed": true})" << false << true;
    QTest::newRow("number 1 and text true") << R"({"enabled": 1, "allowed": "true"})" << true << true;
    // A text that is present but not a known flag reads false, even for enabled, whose default is
    // true. Falling back to the default here would turn the flag on.
    QTest::newRow("text yes is not a flag") << R"({"enabled": "yes", "allowed": "yes"})" << false << false;
    QTest::newRow("not an object") << "[1, 2]" << true << false;
  }
  void overviewFlags() {
    QFETCH(QString, json);
    QFETCH(bool, enabled);
    QFETCH(bool, allowed);
    const BuildOverview overview = BuildOverview::fromJson(parse(json));
    QCOMPARE(overview.enabled(), enabled);
    QCOMPARE(overview.allowed(), allowed);
  }

  void overviewDropsRecordsThatCannotExist() {
    const BuildOverview overview = BuildOverview::fromJson(parse(R"({
      "accounts": [{"id": 1, "kind": "google"}, {"id": 2, "kind": "Apple"}, {"kind": "apple"}, {"id": "", "kind": "apple"}],
      "apps": [{"name": "no id"}, {"id": 42, "name": "Café"}, {"id": "", "name": "empty id"}],
      "quota": {"used": 12, "limit": 10}})"));
    // Of four accounts one is left: "Apple" fails because the kind is matched with its case, and
    // the other two have a missing or an empty id. Numeric ids are kept as text, so 1 becomes "1".
    QCOMPARE(overview.accounts().size(), 1);
    QCOMPARE(overview.accounts().first().id(), QStringLiteral("1"));
    QCOMPARE(overview.apps().size(), 1);
    QCOMPARE(overview.apps().first().id(), QStringLiteral("42"));
    // With 12 used of 10 the plain difference is -2; what is left stops at zero.
    QCOMPARE(overview.quota().left(), qint64(0));
    // An object where the list of apps belongs gives no apps, rather than being taken as a single
    // one.
    QVERIFY(BuildOverview::fromJson(parse(R"({"apps": {"id": 1}})")).apps().isEmpty());
  }

  void appFields_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("versionName");
    QTest::addColumn<qint64>("nextBuildNumber");
    QTest::newRow("number id, defaults") << R"({"id": 42})" << "42" << "1.0.0" << qint64(1);
    QTest::newRow("null version takes the default") << R"({"id": "a", "version_name": null})" << "a" << "1.0.0"
                                                    << qint64(1);
    // Null and missing take the default version, but an empty text is a value of its own and is
    // kept.
    QTest::newRow("empty version stays empty") << R"({"id": "a", "version_name": ""})" << "a" << "" << qint64(1);
    QTest::newRow("text 7") << R"({"id": "a", "next_build_number": "7"})" << "a" << "1.0.0" << qint64(7);
    // Numbers sent as text are parsed and rounded to the nearest whole, so 7.6 gives 8 and not the
    // truncated 7. Text that is no number, as in the next row, falls back to 1.
    QTest::newRow("text 7.6 rounds") << R"({"id": "a", "next_build_number": "7.6"})" << "a" << "1.0.0" << qint64(8);
    QTest::newRow("not a number") << R"({"id": "a", "next_build_number": "soon"})" << "a" << "1.0.0" << qint64(1);
  }
  void appFields() {
    QFETCH(QString, json);
    QFETCH(QString, id);
    QFETCH(QString, versionName);
    QFETCH(qint64, nextBuildNumber);
    const BuildApp app = BuildApp::fromJson(parse(json));
    QVERIFY(app.isValid());
    QCOMPARE(app.id(), id);
    QCOMPARE(app.versionName(), versionName);
    QCOMPARE(app.nextBuildNumber(), nextBuildNumber);
  }

  void appWithoutIdIsNothing_data() {
    QTest::addColumn<QString>("json");
    QTest::newRow("missing") << R"({"name": "x"})";
    QTest::newRow("null") << R"({"id": null})";
    QTest::newRow("empty") << R"({"id": ""})";
    // The raw literal keeps the inner quotes, so this parses as a JSON string and not as an
    // object.
    QTest::newRow("not an object") << R"("app")";
  }
  void appWithoutIdIsNothing() {
    QFETCH(QString, json);
    QVERIFY(!BuildApp::fromJson(parse(json)).isValid());
  }

  // Each text is read both as a build and as an account. A build needs just a non-empty id, while
  // an account also needs a known kind, which is why the two columns differ for the unknown and
  // the absent kind.
  void recordsWithoutWhatNamesThemAreNotValid_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("build");
    QTest::addColumn<bool>("account");
    QTest::newRow("id and kind") << R"({"id": 7, "kind": "apple"})" << true << true;
    QTest::newRow("no id") << R"({"kind": "apple"})" << false << false;
    QTest::newRow("empty id") << R"({"id": "", "kind": "google"})" << false << false;
    QTest::newRow("unknown kind") << R"({"id": "a", "kind": "Apple"})" << true << false;
    QTest::newRow("no kind") << R"({"id": "a"})" << true << false;
    QTest::newRow("not an object") << R"(["id", 7])" << false << false;
  }
  void recordsWithoutWhatNamesThemAreNotValid() {
    QFETCH(QString, json);
    QFETCH(bool, build);
    QFETCH(bool, account);
    QCOMPARE(StoreBuild::fromJson(parse(json)).isValid(), build);
    QCOMPARE(StoreAccount::fromJson(parse(json)).isValid(), account);
  }

  // Of the four entries one has no kind, one an empty kind and one is bare text; these are dropped
  // without losing the valid file between them.
  void buildKeepsOnlyFilesWithAKind() {
    const StoreBuild build = StoreBuild::fromJson(parse(R"({"id": 1, "artifacts": [{"size": 3}, {"kind": ""},
        {"kind": "ios_ipa", "size": 9}, "android_aab"]})"));
    QCOMPARE(build.artifacts().size(), 1);
    // The lookup result is dereferenced unchecked; the size check above ends the test first if the
    // list came back empty.
    QCOMPARE(build.artifact(BuildTarget::iosIpa)->size(), qint64(9));
    QVERIFY(!build.artifact(BuildTarget::androidAab));
  }

  // Enum values are compared as plain ints, which spares them a metatype and leaves -1 free to
  // mean that there is no step.
  void buildFields_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("step");  // -1: none
    QTest::newRow("140 clamps to 100") << R"({"id": 1, "progress": 140})" << 100 << int(BuildStatus::queued) << -1;
    QTest::newRow("-3 clamps to 0") << R"({"id": 1, "progress": -3, "status": "running"})" << 0
                                    << int(BuildStatus::running) << -1;
    // An unknown status falls back to queued, while an unknown step becomes no step at all. The
    // missing progress reads 0.
    QTest::newRow("unknown status, unknown step") << R"({"id": 1, "status": "Done", "step": "zipping"})" << 0
                                                  << int(BuildStatus::queued) << -1;
    // Progress may come as text with a fraction: "55.5" rounds up to 56.
    QTest::newRow("known step") << R"({"id": 1, "progress": "55.5", "step": "building_ios"})" << 56
                                << int(BuildStatus::queued) << int(BuildStep::buildingIos);
  }
  void buildFields() {
    QFETCH(QString, json);
    QFETCH(int, progress);
    QFETCH(int, status);
    QFETCH(int, step);
    const StoreBuild build = StoreBuild::fromJson(parse(json));
    QVERIFY(build.isValid());
    QCOMPARE(build.progress(), progress);
    QCOMPARE(int(build.status()), status);
    QCOMPARE(build.step() ? int(*build.step()) : -1, step);
  }

  void targetsKeepKnownKeysInOrder() {
    const StoreBuild build =
        StoreBuild::fromJson(parse(R"({"id": "b", "targets": ["ios_ipa", "windows_exe", "android_aab"]})"));
    // The unknown target is skipped and the others keep the order they were sent in, iOS first.
    // The extra parentheses stop the macro from splitting the braced list at its comma.
    QCOMPARE(build.targets(), (QList<BuildTarget>{BuildTarget::iosIpa, BuildTarget::androidAab}));
  }

  // A build is partial when it failed as a whole although a store's result is ok. A succeeded
  // build is not partial, and results sent as a list count as none.
  void partial_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("partial");
    QTest::newRow("failed, google ok") << R"({"id": 1, "status": "failed",
        "results": {"google": {"status": "ok"}, "apple": {"status": "failed"}}})" << true;
    QTest::newRow("failed, none ok") << R"({"id": 1, "status": "failed",
        "results": {"google": {"status": "skipped"}, "apple": {"status": "failed"}}})" << false;
    QTest::newRow("succeeded, google ok") << R"({"id": 1, "status": "succeeded",
        "results": {"google": {"status": "ok"}}})" << false;
    QTest::newRow("results not a map") << R"({"id": 1, "status": "failed", "results": [{"status": "ok"}]})" << false;
  }
  void partial() {
    QFETCH(QString, json);
    QFETCH(bool, partial);
    QCOMPARE(StoreBuild::fromJson(parse(json)).partial(), partial);
  }

  // The steps follow from the targets and the publish flags. In these rows signing appears with an
  // aab or an ipa but not with an apk alone, uploading is there even when nothing is published,
  // and a publishing step needs its store's flag, where the text "1" counts as true.
  void plannedSteps_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QList<BuildStep>>("steps");
    using S = BuildStep;
    QTest::newRow("aab and ipa to both stores")
        << R"({"id": 1, "targets": ["android_aab", "ios_ipa"], "publish": {"google": true, "apple": "1"}})"
        << QList<S>{S::preparing, S::buildingAndroid, S::signing,        S::buildingIos,
                    S::uploading, S::publishingGoogle, S::publishingApple};
    QTest::newRow("ipa alone, no publishing")
        << R"({"id": 1, "targets": ["ios_ipa"]})" << QList<S>{S::preparing, S::signing, S::buildingIos, S::uploading};
    QTest::newRow("apk alone") << R"({"id": 1, "targets": ["android_apk"], "publish": {"google": false}})"
                               << QList<S>{S::preparing, S::buildingAndroid, S::uploading};
  }
  void plannedSteps() {
    QFETCH(QString, json);
    QFETCH(QList<BuildStep>, steps);
    QCOMPARE(StoreBuild::fromJson(parse(json)).plannedSteps(), steps);
  }

  // Times are seconds after the fixed moment and "now" is 100. The first row gives 70 - 10 = 60 s,
  // so 60000 ms; the running row has no finish and counts to now, 100 - 20 = 80 s.
  void duration_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("queued");    // -1: none
    QTest::addColumn<int>("started");   // -1: none
    QTest::addColumn<int>("finished");  // -1: none
    QTest::addColumn<qint64>("ms");     // -1: none
    QTest::newRow("finished") << "succeeded" << 0 << 10 << 70 << qint64(60000);
    QTest::newRow("queued time when never started") << "failed" << 0 << -1 << 5 << qint64(5000);
    QTest::newRow("running to now") << "running" << 0 << 20 << -1 << qint64(80000);
    // 40 - 50 would be -10 s; the result is held at zero, which is still a duration and differs
    // from having none.
    QTest::newRow("finish before start") << "failed" << 0 << 50 << 40 << qint64(0);
    QTest::newRow("cancelled, never started, no finish") << "cancelled" << -1 << -1 << -1 << qint64(-1);
    // A cancelled build is over, so without a finish time its length is unknown. Counting to now
    // would make it grow each time it is read.
    QTest::newRow("cancelled without a finish time") << "cancelled" << 0 << 10 << -1 << qint64(-1);
  }
  void duration() {
    QFETCH(QString, status);
    QFETCH(int, queued);
    QFETCH(int, started);
    QFETCH(int, finished);
    QFETCH(qint64, ms);
    Json json = {{"id", "b"}, {"status", status.toStdString()}};
    // A negative offset leaves the key out altogether, so the reader meets a missing time and not
    // an odd one.
    const auto put = [&](const char* key, int at) {
      if (at >= 0) json[key] = sbrAt(at).toString(Qt::ISODate).toStdString();
    };
    put("queued_at", queued);
    put("started_at", started);
    put("finished_at", finished);
    const std::optional<qint64> duration = StoreBuild::fromJson(json).durationMs(sbrAt(100));
    QCOMPARE(duration.value_or(-1), ms);
  }

  // The action is settled in order: ok and skipped items have none, then the item's own action
  // wins, and then one is derived from key and status.
  void resolvedAction_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("action");  // empty: none
    QTest::newRow("ok ignores its action") << R"({"key": "icon", "status": "ok", "action": "upload_icon"})" << "";
    QTest::newRow("skipped") << R"({"key": "icon", "status": "skipped"})" << "";
    QTest::newRow("own action first") << R"({"key": "icon", "status": "missing", "action": "do_it"})" << "do_it";
    QTest::newRow("missing status reads missing") << R"({"key": "icon"})" << "upload_icon";
    // Status matters as well as key: an account in error is to be checked, while a missing one is
    // to be added.
    QTest::newRow("google account error") << R"({"key": "google_account", "status": "error"})" << "check_account";
    QTest::newRow("google account missing") << R"({"key": "google_account", "status": "missing"})"
                                            << "add_google_account";
    QTest::newRow("apple account missing") << R"({"key": "apple_account", "status": "missing"})"
                                           << "add_apple_account";
    QTest::newRow("ios bundle id") << R"({"key": "ios_bundle_id", "status": "error"})" << "edit_app";
    QTest::newRow("apple bundle id") << R"({"key": "apple_bundle_id", "status": "missing"})" << "register_bundle_id";
    QTest::newRow("creation") << R"({"key": "creation", "status": "missing"})" << "choose_creation";
    QTest::newRow("stack has none") << R"({"key": "stack", "status": "error"})" << "";
  }
  void resolvedAction() {
    QFETCH(QString, json);
    QFETCH(QString, action);
    // No action and an empty one look the same in this comparison, since a null QString equals an
    // empty one.
    QCOMPARE(ChecklistItem::fromJson(parse(json)).resolvedAction().value_or(QString()), action);
  }

  // The items may be the whole document or sit under "checklist"; no other wrapper is searched.
  // Entries with a missing or empty key are dropped and the rest keep their order.
  void checklistFrom_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("bare list") << R"([{"key": "icon"}, {"key": ""}, {"status": "ok"}, {"key": "stack"}])"
                               << QStringList{"icon", "stack"};
    QTest::newRow("under checklist") << R"({"checklist": [{"key": "keystore"}]})" << QStringList{"keystore"};
    QTest::newRow("checklist not a list") << R"({"checklist": {"key": "icon"}})" << QStringList{};
    QTest::newRow("data is not read") << R"({"data": [{"key": "icon"}]})" << QStringList{};
  }
  void checklistFrom() {
    QFETCH(QString, json);
    QFETCH(QStringList, keys);
    QStringList read;
    // The namespace is needed: inside this class the plain name would find the test slot of the
    // same name, which hides the free function.
    for (const ChecklistItem& item : storebuild::checklistFrom(parse(json))) read.append(item.key());
    QCOMPARE(read, keys);
  }

  // With Android off, its package and the Google account are written as null although the draft
  // still holds both texts. Texts are trimmed, the theme colour goes to upper case, and a listing
  // with nothing but blanks becomes null.
  void draftWritesTheServiceOrder() {
    BuildAppDraft draft;
    draft.name = QStringLiteral("  Café  ");
    draft.buildAndroid = false;
    draft.androidPackage = QStringLiteral("com.kept.while.off");
    draft.buildIos = true;
    draft.iosBundleId = QStringLiteral(" com.cafe.ios ");
    draft.googleAccountId = QStringLiteral("12");
    draft.appleAccountId = QStringLiteral("12");
    draft.themeColor = QStringLiteral("#3d4bff");
    draft.messageId = QStringLiteral("m_4");
    draft.listing = BuildListing({.title = QStringLiteral("   ")});
    const char* const expected =
      "{\"name\":\"Café\",\"android_package\":null,\"ios_bundle_id\":\"com.cafe.ios\",\""
      "version_name\":\"1.0.0\",\"message_id\":\"m_4\",\"theme_color\":\"#3D4BFF\",\"back"
      "ground_color\":\"#FFFFFF\",\"orientation\":\"portrait\",\"google_account_id\":n"
      "ull,\"apple_account_id\":12,\"google_track\":\"internal\",\"google_release_st"
      "atus\":\"draft\",\"listing\":null}";
    // Comparing the whole dumped text checks the key order too, which comparing parsed objects
    // might not.
    QCOMPARE(QString::fromStdString(draft.toJson().dump()), QString::fromUtf8(expected));
    draft.listing =
        BuildListing({.title = QStringLiteral("   "), .privacyUrl = QStringLiteral(" https://cafe.example/privacy ")});
    QCOMPARE(QString::fromStdString(draft.toJson()["listing"].dump()),
             QStringLiteral("{\"privacy_url\":\"https://cafe.example/privacy\"}"));
  }

  // A platform is switched on by a non-empty identifier: "com.a" turns Android on, the empty
  // bundle id leaves iOS off. The numeric account id survives the way through text and is written
  // as a number again.
  void draftFromAppKeepsTextsAndDefaultsColours() {
    const BuildApp app = BuildApp::fromJson(parse(R"({"id": 3, "name": "A", "android_package": "com.a",
        "ios_bundle_id": "", "google_account_id": 5, "orientation": "any"})"));
    const BuildAppDraft draft = BuildAppDraft::fromApp(app);
    QVERIFY(draft.buildAndroid);
    QVERIFY(!draft.buildIos);
    QCOMPARE(draft.themeColor, QStringLiteral("#3D4BFF"));
    QCOMPARE(draft.backgroundColor, QStringLiteral("#FFFFFF"));
    QCOMPARE(draft.orientation, AppOrientation::any);
    QCOMPARE(QString::fromStdString(draft.toJson()["google_account_id"].dump()), QStringLiteral("5"));
  }

  // An id becomes a number when that number prints back as the same text and lies within 2^53, up
  // to which a double holds each whole number exactly. 9007199254740993 is one past that and could
  // come back as ...992, naming another record, so it stays text.
  void jsonIdNumbersOnlyWhenExact_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("written");
    QTest::newRow("digits") << "42" << "42";
    QTest::newRow("zero") << "0" << "0";
    QTest::newRow("negative") << "-7" << "-7";
    QTest::newRow("leading zero stays text") << "007" << R"("007")";
    QTest::newRow("2^53") << "9007199254740992" << "9007199254740992";
    QTest::newRow("past 2^53 stays text") << "9007199254740993" << R"("9007199254740993")";
    // This value does not fit a signed 64-bit integer, whose largest has 19 digits, so conversion
    // has to fail cleanly and leave the text.
    QTest::newRow("20 digits") << "12345678901234567890" << R"("12345678901234567890")";
    QTest::newRow("plus sign") << "+7" << R"("+7")";
    QTest::newRow("blank around") << " 7" << R"(" 7")";
    QTest::newRow("uuid") << "acc_3f2" << R"("acc_3f2")";
    QTest::newRow("minus zero") << "-0" << R"("-0")";
  }
  void jsonIdNumbersOnlyWhenExact() {
    QFETCH(QString, id);
    QFETCH(QString, written);
    QCOMPARE(QString::fromStdString(jsonId(id).dump()), written);
  }

  // The title is trimmed, the blank keywords are left out rather than written empty, and the
  // number 5 is read as text and so written with quotes.
  void listingWritesOnlyFilledKeys() {
    BuildListing listing = BuildListing::fromJson(parse(R"({"title": " T ", "keywords": "  ", "support_url": 5})"));
    QCOMPARE(QString::fromStdString(listing.toJson().dump()), QStringLiteral(R"({"title":"T","support_url":"5"})"));
  }

  void appCopyKeepsWhatIsOmitted() {
    const BuildApp app = BuildApp::fromJson(parse(R"({"id": 1, "keystore": {"alias": "k"},
        "last_build": {"id": "b1", "status": "succeeded"}})"));
    // A keystore object without an origin reads as "generated".
    QCOMPARE(app.keystore()->origin(), QStringLiteral("generated"));
    // Just the last build is named in the change, so the keystore has to carry over from the
    // original app.
    const BuildApp copy = app.copyWith({.lastBuild = StoreBuild::fromJson(parse(R"({"id": "b2"})"))});
    QCOMPARE(copy.keystore(), app.keystore());
    QCOMPARE(copy.lastBuild()->id(), QStringLiteral("b2"));
    // A keystore that is not an object reads as none, and the app itself is still read.
    QVERIFY(!BuildApp::fromJson(parse(R"({"id": 1, "keystore": "yes", "last_build": {"status": "x"}})")).keystore());
  }
};

// The main function made here creates no application object, as these cases need no event loop.
// The moc file must be included below because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_APPLESS_MAIN(TestStoreBuildRecords)
#include "tst_store_build_records.moc"
