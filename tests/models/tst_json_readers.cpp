/*
 * Checks how parsed JSON values are read as integers, texts, maps, lists, flags and dates, and how
 * deep a text may nest before parsing refuses it. Most slots are table-driven: QtTest runs a slot
 * once per row of the slot with the same name plus _data. Rows of the reader tables hold JSON
 * source, so each test parses the text first and then compares what the reader gives. The slots
 * share no state and can run alone or in any order.
 */
#include <QTest>

#include "models/json.h"
#include "support/test_support.h"

using tavro::Json;

class TestJsonReaders : public QObject {
  Q_OBJECT

 private slots:
  // The raw strings keep their inner quotes, so R"("12")" is a JSON text while "2.5" is a JSON
  // number. A fallback of -1 differs from every converted result in the table, so a row expecting
  // -1 shows that the value was refused.
  void asInt_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<qint64>("fallback");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("text") << R"("12")" << qint64(-1) << qint64(12);
    QTest::newRow("text with blanks") << R"(" 12 ")" << qint64(-1) << qint64(12);
    QTest::newRow("text half up") << R"("2.5")" << qint64(-1) << qint64(3);
    // Halves round away from zero, so -2.5 gives -3. Rounding upwards would give -2.
    QTest::newRow("text half away from zero") << R"("-2.5")" << qint64(-1) << qint64(-3);
    QTest::newRow("real below half") << "2.49" << qint64(-1) << qint64(2);
    QTest::newRow("real half") << "2.5" << qint64(-1) << qint64(3);
    QTest::newRow("integer") << "-7" << qint64(-1) << qint64(-7);
    QTest::newRow("hex text") << R"("0x1F")" << qint64(-1) << qint64(31);
    QTest::newRow("exponent text") << R"("1e3")" << qint64(-1) << qint64(1000);
    QTest::newRow("NaN text") << R"("NaN")" << qint64(-1) << qint64(-1);
    QTest::newRow("Infinity text") << R"("Infinity")" << qint64(-1) << qint64(-1);
    // A boolean is not read as 1 or 0 but takes the fallback.
    QTest::newRow("boolean") << "true" << qint64(-1) << qint64(-1);
    QTest::newRow("letters") << R"("abc")" << qint64(-1) << qint64(-1);
    QTest::newRow("empty text") << R"("")" << qint64(-1) << qint64(-1);
    // The other rows use -1; a 5 here shows that the caller's own fallback comes back and not a
    // fixed number.
    QTest::newRow("null") << "null" << qint64(5) << qint64(5);
    // 1e300 is a finite double but far above the qint64 maximum of about 9.2e18, so it must be
    // refused before any conversion.
    QTest::newRow("too large") << "1e300" << qint64(-1) << qint64(-1);
  }
  void asInt() {
    QFETCH(QString, json);
    QFETCH(qint64, fallback);
    QFETCH(qint64, expected);
    QCOMPARE(tavro::asInt(Json::parse(json.toStdString()), fallback), expected);
  }

  // The fallback is always "fb", and null is the one row that takes it. An empty text counts as a
  // value and is returned as it is.
  void asString_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected");
    QTest::newRow("null") << "null" << "fb";
    QTest::newRow("integer") << "7" << "7";
    // The parser keeps 7.0 as a real number, so its text differs from that of the integer 7.
    QTest::newRow("real keeps its fraction") << "7.0" << "7.0";
    QTest::newRow("real") << "2.5" << "2.5";
    QTest::newRow("boolean") << "true" << "true";
    QTest::newRow("empty text stays empty") << R"("")" << "";
  }
  void asString() {
    QFETCH(QString, json);
    QFETCH(QString, expected);
    QCOMPARE(tavro::asString(Json::parse(json.toStdString()), QStringLiteral("fb")), expected);
  }

  // Unlike asString, this reader treats an empty text like null and gives nothing. Zero and a
  // single blank still count as values, so the check is for emptiness, without trimming.
  void asStringOrNull() {
    QVERIFY(!tavro::asStringOrNull(Json("")));
    QVERIFY(!tavro::asStringOrNull(Json(nullptr)));
    QCOMPARE(*tavro::asStringOrNull(Json(0)), QStringLiteral("0"));
    QCOMPARE(*tavro::asStringOrNull(Json(" ")), QStringLiteral(" "));
  }

  // A value that is not an object gives an empty object, so callers can look up keys without
  // testing the type first.
  void asMapCopies() {
    QVERIFY(tavro::asMap(Json::array({1})).empty());
    QVERIFY(tavro::asMap(Json("x")).is_object());
    Json original = {{"a", 1}, {"b", 2}};
    Json copy = tavro::asMap(original);
    // Writing to the copy must leave the original at 1, and overwriting an existing key must leave
    // "a" as the first key.
    copy["a"] = 9;
    QCOMPARE(original["a"].get<int>(), 1);
    QCOMPARE(QString::fromStdString(copy.begin().key()), QStringLiteral("a"));
  }

  void asStringList() {
    // A null item stays in the list as the text "null", so positions match the source array, and
    // 2.0 keeps its fraction as in asString.
    const auto list = tavro::asStringList(Json::parse(R"(["x", 2, null, 2.0])"));
    QCOMPARE(list, (QStringList{"x", "2", "null", "2.0"}));
    QVERIFY(tavro::asStringList(Json::object({{"a", 1}})).isEmpty());
  }

  // Each value is judged twice. The rule accepts true, the number 1 in either form, and the texts
  // "1" and "true" in exactly that case; the strict reading accepts the JSON value true alone.
  void flags_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("rule");
    QTest::addColumn<bool>("strict");
    QTest::newRow("true") << "true" << true << true;
    QTest::newRow("1") << "1" << true << false;
    QTest::newRow("1.0") << "1.0" << true << false;
    QTest::newRow("text 1") << R"("1")" << true << false;
    QTest::newRow("text true") << R"("true")" << true << false;
    QTest::newRow("text TRUE") << R"("TRUE")" << false << false;
    QTest::newRow("text yes") << R"("yes")" << false << false;
    QTest::newRow("text 0") << R"("0")" << false << false;
    QTest::newRow("2") << "2" << false << false;
    QTest::newRow("0") << "0" << false << false;
    QTest::newRow("false") << "false" << false << false;
  }
  void flags() {
    QFETCH(QString, json);
    QFETCH(bool, rule);
    QFETCH(bool, strict);
    const Json v = Json::parse(json.toStdString());
    QCOMPARE(tavro::flagRule(v), rule);
    QCOMPARE(tavro::strictFlag(v), strict);
    // The result is dereferenced unchecked because no row is null: a false flag must come back as
    // a held false, not as nothing.
    QCOMPARE(*tavro::flagOrNull(v), rule);
  }

  void flagForms() {
    const Json obj = Json::parse(R"({"on": "1", "off": false, "nested": {"x": 1}, "empty": {}})");
    QVERIFY(!tavro::flagOrNull(tavro::field(obj, "missing")));
    QCOMPARE(tavro::flagOr(tavro::field(obj, "missing"), true), true);
    QCOMPARE(tavro::flagOr(tavro::field(obj, "on"), false), true);
    // For objects, truthy depends on content: {"x": 1} is true and {} is false.
    QCOMPARE(tavro::truthy(tavro::field(obj, "nested")), true);
    QCOMPARE(tavro::truthy(tavro::field(obj, "empty")), false);
    QCOMPARE(tavro::truthy(tavro::field(obj, "missing")), false);
    QCOMPARE(tavro::strictFlagDefaultTrue(tavro::field(obj, "missing")), true);
    QCOMPARE(tavro::strictFlagDefaultTrue(tavro::field(obj, "off")), false);
    // This builds the text "false", not the boolean. It is not a JSON false, so the default of
    // true stands.
    QCOMPARE(tavro::strictFlagDefaultTrue(Json("false")), true);
  }

  // Two columns encode three outcomes: a UTC text means an instant with a known zone, local means
  // a date without a zone, and neither means that nothing is read.
  void asDate_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("utc");  // empty: nothing
    QTest::addColumn<bool>("local");
    QTest::newRow("Z") << R"("2024-03-05T10:20:30Z")" << "2024-03-05T10:20:30.000Z" << false;
    QTest::newRow("lower z, fraction") << R"("2024-03-05T10:20:30.1234z")" << "2024-03-05T10:20:30.123Z" << false;
    QTest::newRow("offset") << R"("2024-03-05T10:20:30+02:00")" << "2024-03-05T08:20:30.000Z" << false;
    // An offset of -01:30 lies behind UTC, so 10:20 becomes 11:50, and the missing seconds count
    // as zero.
    QTest::newRow("offset no colon") << R"("2024-03-05T10:20-0130")" << "2024-03-05T11:50:00.000Z" << false;
    QTest::newRow("basic form") << R"("20240305T102030Z")" << "2024-03-05T10:20:30.000Z" << false;
    QTest::newRow("blank before zone") << R"("2024-03-05 10:20:30 Z")" << "2024-03-05T10:20:30.000Z" << false;
    QTest::newRow("comma fraction") << R"("2024-03-05T10:20:30,5Z")" << "2024-03-05T10:20:30.500Z" << false;
    QTest::newRow("local") << R"("2024-03-05T10:20:30")" << "" << true;
    QTest::newRow("date only") << R"("2024-03-05")" << "" << true;
    QTest::newRow("empty") << R"("")" << "" << false;
    QTest::newRow("number") << "42" << "" << false;
    QTest::newRow("word") << R"("yesterday")" << "" << false;
    QTest::newRow("bad month") << R"("2024-13-05")" << "" << false;
  }
  void asDate() {
    QFETCH(QString, json);
    QFETCH(QString, utc);
    QFETCH(bool, local);
    const auto d = tavro::asDate(Json::parse(json.toStdString()));
    if (utc.isEmpty() && !local) {
      QVERIFY(!d);
      return;
    }
    QVERIFY(d);
    if (local) {
      // The UTC instant of a local time depends on the machine's time zone, so only the time
      // specification is compared.
      QCOMPARE(d->timeSpec(), Qt::LocalTime);
    } else {
      QCOMPARE(tavro::toIsoUtc(*d), utc);
    }
  }

  // Parsing refuses text nested past the limit instead of building a value
  // that a later copy or print would overflow the stack on.
  void parseLimitsNesting_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("parses");
    // Gives n opening brackets followed by n closing ones, which is an array nested exactly n
    // levels deep.
    const auto lists = [](int n) { return QByteArray(n, '[') + QByteArray(n, ']'); };
    QTest::newRow("at the limit") << lists(tavro::kMaxJsonDepth) << true;
    QTest::newRow("one past the limit") << lists(tavro::kMaxJsonDepth + 1) << false;
    // The object counts as a level too: one for it plus the full limit of arrays is one too many.
    QTest::newRow("object past the limit")
        << QByteArray(R"({"name":)") + lists(tavro::kMaxJsonDepth) + "}" << false;
    QTest::newRow("100,000 levels") << QByteArray::fromStdString(tavro::test::deeplyNested(100'000)) << false;
    QTest::newRow("100,000 levels, never closed") << QByteArray(100'000, '[') << false;
    QTest::newRow("100,000 objects")
        << QByteArray(R"({"a":)").repeated(100'000) + "1" + QByteArray(100'000, '}') << false;
    // This opens 200,001 arrays but is never more than three deep, so the limit must follow the
    // current depth and not the number of brackets.
    QTest::newRow("many shallow siblings") << "[" + QByteArray("[[1]],").repeated(100'000) + "0]" << true;
    // Brackets inside a text are characters and must not count as nesting.
    QTest::newRow("brackets inside a text") << QByteArray(R"({"t":")") + QByteArray(100'000, '[') + "\"}" << true;
    QTest::newRow("not JSON") << QByteArray("{\"k\":") << false;
    QTest::newRow("trailing text") << QByteArray("[1] x") << false;
  }
  void parseLimitsNesting() {
    QFETCH(QByteArray, text);
    QFETCH(bool, parses);
    const std::optional<Json> parsed = tavro::parseJson(text.toStdString());
    QCOMPARE(parsed.has_value(), parses);
    if (parsed) QVERIFY(!tavro::textForm(*parsed).isEmpty());  // printing it stays within the stack
  }
};

// The guiless main creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestJsonReaders)
#include "tst_json_readers.moc"
