/*
 * Checks how feature flags, limits and usage figures are read from JSON whose values may be
 * missing, null, of the wrong type or out of range. Such input never makes reading fail here; it
 * leads to a default, a bounded value or an absent optional, depending on the field. Rows hold
 * JSON text that parse turns into a value before the fromJson functions read it. The differences
 * between similar fields are deliberate expectations, so a change to a shared number or flag
 * reader can affect several slots.
 */
#include <QTest>

#include "models/ai_features.h"
#include "models/usage.h"
#include "support/json_parse.h"

using tavro::AiFeatures;
using tavro::AiLimits;
using tavro::Json;
using tavro::Usage;

class TestUsageRecords : public QObject {
  Q_OBJECT

 private slots:
  // An empty object shows each default, on for the first group and off for the second. Input that
  // is not an object must give an equal record.
  void featureDefaults() {
    const auto f = AiFeatures::fromJson(Json::object());
    QVERIFY(f.webSearch() && f.uploads() && f.images() && f.documents() && f.memory() && f.projects() &&
            f.creationDownload());
    QVERIFY(!f.workspace() && !f.serverPreview() && !f.automations() && !f.research() && !f.videoInput());
    QVERIFY(f.messaging().isEmpty());
    QVERIFY(f.device().allowed().isEmpty());
    QCOMPARE(f.limits(), AiLimits());
    QCOMPARE(f.connectors(), tavro::ConnectorsSummary());
    QCOMPARE(AiFeatures::fromJson(Json("x")), f);
  }

  void featureFlags_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("workspace");
    QTest::addColumn<bool>("uploads");
    QTest::newRow("workspace text 1") << R"({"workspace": "1"})" << true << true;
    // Null counts as missing, so uploads stays on; the text "no" in the next row does turn it off.
    QTest::newRow("uploads null keeps the default") << R"({"uploads": null})" << false << true;
    QTest::newRow("uploads no") << R"({"uploads": "no"})" << false << false;
    QTest::newRow("uploads 0") << R"({"uploads": 0, "workspace": 1.0})" << true << false;
  }
  void featureFlags() {
    QFETCH(QString, json);
    QFETCH(bool, workspace);
    QFETCH(bool, uploads);
    const auto f = AiFeatures::fromJson(parse(json));
    QCOMPARE(f.workspace(), workspace);
    QCOMPARE(f.uploads(), uploads);
  }

  // Sizes and counts follow different rules: a size must be above zero or the default 10 applies,
  // while a count may be zero and a negative one becomes 0.
  void limits_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<qint64>("imageMaxMb");
    QTest::addColumn<qint64>("videoInputMaxMb");
    QTest::addColumn<qint64>("researchPerDay");  // -1: nothing
    QTest::newRow("missing") << "{}" << qint64(10) << qint64(0) << qint64(0);
    QTest::newRow("zero size takes the default") << R"({"image_max_mb": 0})" << qint64(10) << qint64(0) << qint64(0);
    QTest::newRow("negative size") << R"({"image_max_mb": -3})" << qint64(10) << qint64(0) << qint64(0);
    QTest::newRow("word") << R"({"image_max_mb": "big"})" << qint64(10) << qint64(0) << qint64(0);
    // Whole numbers are accepted as text, fractions are not, so "2.5" gives 10. The same kind of
    // value as a JSON number is rounded, as 2.6 to 3 in the next row.
    QTest::newRow("text with a fraction is invalid")
        << R"({"image_max_mb": "2.5"})" << qint64(10) << qint64(0) << qint64(0);
    QTest::newRow("real rounded") << R"({"image_max_mb": 2.6})" << qint64(3) << qint64(0) << qint64(0);
    QTest::newRow("integer text") << R"({"image_max_mb": " 4 ", "video_input_max_mb": "7"})" << qint64(4) << qint64(7)
                                  << qint64(0);
    QTest::newRow("negative count") << R"({"video_input_max_mb": -1, "research_per_day": -2})" << qint64(10)
                                    << qint64(0) << qint64(0);
    // For research, null and missing differ: null gives an absent limit, shown as -1, and a
    // missing key gives 0. For video input null is simply 0.
    QTest::newRow("null research is nothing")
        << R"({"research_per_day": null, "video_input_max_mb": null})" << qint64(10) << qint64(0) << qint64(-1);
    QTest::newRow("count zero kept") << R"({"research_per_day": 0, "video_input_max_mb": 50})" << qint64(10)
                                     << qint64(50) << qint64(0);
    QTest::newRow("research given") << R"({"research_per_day": "3"})" << qint64(10) << qint64(0) << qint64(3);
  }
  void limits() {
    QFETCH(QString, json);
    QFETCH(qint64, imageMaxMb);
    QFETCH(qint64, videoInputMaxMb);
    QFETCH(qint64, researchPerDay);
    const auto limits = AiLimits::fromJson(parse(json));
    QCOMPARE(limits.imageMaxMb(), imageMaxMb);
    QCOMPARE(limits.videoInputMaxMb(), videoInputMaxMb);
    QCOMPARE(limits.researchPerDay().value_or(-1), researchPerDay);
    // No row sets these two keys, so their defaults must hold whatever the other limits are.
    QCOMPARE(limits.attachmentsPerMessage(), qint64(5));
    QCOMPARE(limits.projectMaxFiles(), qint64(30));
  }

  void deviceFeatures() {
    // List entries are taken as text, so the number 2 allows "2".
    const auto fromList = tavro::DeviceFeatures::fromJson(parse(R"(["run_command", 2])"));
    QCOMPARE(fromList.allowed(), (QSet<QString>{"run_command", "2"}));
    // In an object the value decides: a filled object and "1" allow their keys, while false, an
    // empty object and "yes" do not.
    const auto fromObject =
        tavro::DeviceFeatures::fromJson(parse(R"({"a": {"x": 1}, "b": false, "c": {}, "d": "1", "e": "yes"})"));
    QCOMPARE(fromObject.allowed(), (QSet<QString>{"a", "d"}));
    QVERIFY(fromObject.allows("a") && !fromObject.allows("c"));
    QVERIFY(tavro::DeviceFeatures::fromJson(Json("a")).allowed().isEmpty());
  }

  // The options count only while video input itself is on, so audio in the "video off" row has no
  // effect.
  void videoOptions_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("audio");
    QTest::addColumn<bool>("youtube");
    QTest::addColumn<qint64>("maxMinutes");
    QTest::newRow("on") << R"({"video_input": true, "options": {"video_input": {"audio": true, "youtube": true,
        "max_minutes": "45"}}})"
                        << true << true << qint64(45);
    QTest::newRow("video off") << R"({"video_input": false, "options": {"video_input": {"audio": true}}})" << false
                               << false << qint64(0);
    // The main flag accepts the text "1", but the audio option does not accept "true", and -4
    // minutes becomes 0.
    QTest::newRow("option as text") << R"({"video_input": "1", "options": {"video_input": {"audio": "true",
        "max_minutes": -4}}})" << false
                                    << false << qint64(0);
    QTest::newRow("options group not an object")
        << R"({"video_input": 1, "options": {"video_input": [1]}})" << false << false << qint64(0);
  }
  void videoOptions() {
    QFETCH(QString, json);
    QFETCH(bool, audio);
    QFETCH(bool, youtube);
    QFETCH(qint64, maxMinutes);
    const auto f = AiFeatures::fromJson(parse(json));
    QCOMPARE(f.audioInput(), audio);
    QCOMPARE(f.youtubeInput(), youtube);
    // Called without arguments, optionInt yields the max_minutes value of the video options.
    QCOMPARE(f.optionInt(), maxMinutes);
  }

  // Percentages are held within 0 to 100, so 140 gives 100 and -5 gives 0. Text with a fraction is
  // read and rounded here, unlike in the limits: "37.6" gives 38.
  void percent_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<qint64>("percent");
    QTest::newRow("above 100") << "140" << qint64(100);
    QTest::newRow("negative") << "-5" << qint64(0);
    QTest::newRow("text with fraction") << R"("37.6")" << qint64(38);
    QTest::newRow("unreadable") << R"("lots")" << qint64(0);
  }
  void percent() {
    QFETCH(QString, json);
    QFETCH(qint64, percent);
    const auto usage = Usage::fromJson(Json{{"window", {{"percent", parse(json)}}}});
    QCOMPARE(usage.window().percent(), percent);
  }

  void usage() {
    // A mostly filled record with a few odd values: a negative message count, a fractional limit
    // as text, and resets of which only the first has an id.
    const auto usage = Usage::fromJson(parse(R"({
      "window": {"percent": 12, "resets_at": "2024-05-01T10:00:00Z", "minutes": "300", "messages_used": -2,
                 "messages_limit": "2.5"},
      "forecast": {"exhausts_at": "2024-05-01T09:00:00Z"},
      "credits": {"balance_cad": "12.75"},
      "resets": [{"id": "r1", "granted_reason": "promo"}, {"expires_at": "2024-05-01T09:00:00Z"}, "r2"],
      "plan": {"key": "pro", "name": "Pro"},
      "tiers_allowed": ["quick", "default"],
      "limits": {"message_max_chars": 8000}})"));
    // A missing complex week is absent, whereas a missing week still gives a record at 0 percent.
    QVERIFY(!usage.complexWeek());
    QCOMPARE(usage.week().percent(), qint64(0));
    QCOMPARE(usage.window().minutes(), std::optional<qint64>(300));
    // Message counts are not bounded, so -2 comes through, but "2.5" is no whole number and leaves
    // the limit absent.
    QCOMPARE(usage.window().messagesUsed(), std::optional<qint64>(-2));
    QVERIFY(!usage.window().messagesLimit());
    QVERIFY(usage.forecast());
    // The forecast names no scope and falls back to "week", which is why isWindow is false.
    QCOMPARE(usage.forecast()->scope(), QStringLiteral("week"));
    QVERIFY(!usage.forecast()->isWindow());
    QCOMPARE(usage.balanceCad(), std::optional<double>(12.75));
    QCOMPARE(usage.resets().size(), 1);
    QCOMPARE(usage.resets().first().grantedReason(), std::optional<QString>("promo"));
    QVERIFY(usage.plan().isPaid());
    QVERIFY(usage.allows("default") && !usage.allows("complex"));
    QCOMPARE(usage.limits()->messageMaxChars(), std::optional<qint64>(8000));
    QVERIFY(!usage.limits()->conversationMaxMessages());

    // Here presence is what matters: an empty complex week still counts as given, but a forecast
    // without exhausts_at does not. "NaN" is no balance, a single reset object is no list, and the
    // number 3 is no limits record.
    const auto sparse = Usage::fromJson(parse(R"({"complex_week": {}, "forecast": {"scope": "window"},
        "credits": {"balance_cad": "NaN"}, "resets": {"id": "r"}, "limits": 3})"));
    QVERIFY(sparse.complexWeek());
    QVERIFY(!sparse.forecast());
    QVERIFY(!sparse.balanceCad());
    QVERIFY(sparse.resets().isEmpty());
    QVERIFY(!sparse.limits());
    QVERIFY(!Usage::fromJson(Json::object()).balanceCad());
  }
};

QTEST_GUILESS_MAIN(TestUsageRecords)
#include "tst_usage_records.moc"
