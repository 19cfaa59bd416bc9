// Numbers and codes the service should never send, as the screens word
// them: counts are clamped before any arithmetic (free seats were computed
// on raw values, a signed overflow), a schedule with a value out of range
// shows as it came instead of as a schedule that cannot run, a version with
// a part out of range is refused, and a currency code of any length leaves
// the amount unavailable.

#include <QTest>

#include "automations/automation_texts.h"
#include "l10n/l10n.h"
#include "models/automations.h"
#include "organizations/organization_console_texts.h"
#include "organizations/organization_records.h"
#include "updates/app_version_check.h"
#include "usage/billing_records.h"
#include "usage/billing_texts.h"

using namespace tavro;

// Each row of the table names a kind, raw JSON bytes and the text a reader should see; shown()
// sends the JSON through the record's own reader and then the wording function, so clamping and
// phrasing are checked together. The l10n_ pointer is empty until initTestCase() fills it, and
// shown() dereferences it without a check.
class TestAbsurdNumbers : public QObject {
  Q_OBJECT

  std::unique_ptr<L10n> l10n_;

  // What the screen shows of the record read from `json`.
  QString shown(const QString& kind, const Json& json) const {
    const AppLocalizations& l10n = *l10n_->l10n();
    if (kind == u"seats in use") {
      const OrgSeats seats = OrgSeats::fromJson(json);
      return l10n.orgSeatsUsed(seats.used(), seats.total());
    }
    // orgFreeSeats() takes the whole record, so the subtraction under test is the application's
    // own and not one redone here.
    if (kind == u"free seats") return l10n.orgSeatsLeft(orgFreeSeats(OrgSeats::fromJson(json)));
    if (kind == u"week") return l10n.orgMessagesWeek(OrgMember::fromJson(json).messagesWeek());
    if (kind == u"tasks used") {
      const AutomationList list = AutomationList::fromJson(json);
      return l10n.automationsUsage(list.used(), list.limit());
    }
    if (kind == u"schedule") return automationScheduleSummary(l10n, AutomationSchedule::fromJson(json));
    if (kind == u"version") {
      // A missing build key becomes nullopt, which differs from a build that is present but
      // unusable; the rows below cover a good and a negative one.
      const std::optional<QString> build = json.contains("build") ? std::optional(asString(json["build"])) : std::nullopt;
      // A refused version has no text, so "(none)" stands in for it and lets the refusal be
      // compared like any other row.
      return shownVersion(asString(json["version"]), build).value_or(QStringLiteral("(none)"));
    }
    if (kind == u"invoice") return invoiceRow(l10n, Invoice::fromJson(json)).amount;
    // A misspelled kind in a row ends here and fails the comparison instead of being skipped.
    return QStringLiteral("unknown kind");
  }

 private slots:
  // The expected texts are English sentences with a 12-hour clock, so the locale is fixed rather
  // than taken from the machine.
  void initTestCase() { l10n_ = std::make_unique<L10n>(QStringLiteral("en")); }

  void shownAsReadable_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");
    // The expected texts are built from the constant, so they follow if the limit moves.
    // QString::arg() inserts the digits without group separators, so the sentences must show them
    // that way too.
    const qint64 most = kMaxCount;
    // The used count is the largest signed 64-bit value and comes down to kMaxCount; the total of
    // -5 comes up to 0.
    QTest::newRow("seats past the range") << "seats in use" << QByteArray(R"({"total": -5, "used": 9223372036854775807})")
                                          << QStringLiteral("%1 of 0 seats in use").arg(most);
    // Subtracting the raw used count from the total would give twice the 64-bit maximum. Clamped
    // first, used and pending become 0 and the total kMaxCount, which is then the answer.
    QTest::newRow("free seats that overflowed")
        << "free seats" << QByteArray(R"({"total": 9223372036854775807, "used": -9223372036854775807, "pending": -9})")
        << QStringLiteral("%1 free seats").arg(most);
    // Already 3 - 5 = -2 before the pending seats are looked at: a result below zero reads as
    // none, not as a negative count.
    QTest::newRow("more used than total") << "free seats" << QByteArray(R"({"total": 3, "used": 5, "pending": 9})")
                                          << "No free seats";
    QTest::newRow("messages below zero") << "week" << QByteArray(R"({"usage": {"messages_week": -7, "percent_week": 100}})")
                                         << "No messages this week";
    QTest::newRow("tasks used past the range")
        << "tasks used" << QByteArray(R"({"meta": {"used": 9223372036854775807, "limit": -3}})") << QStringLiteral("%1 of 0 on your plan").arg(most);
    // One sentence cannot describe these days, so the whole schedule comes back as compact JSON,
    // with the bad entries still in the list.
    QTest::newRow("weekdays out of range")
        << "schedule" << QByteArray(R"({"frequency": "weekly", "time": "08:00", "weekdays": [0, 8, -3, 1000000]})")
        << R"({"frequency":"weekly","time":"08:00","weekdays":[0,8,-3,1000000]})";
    // The number must come back digit for digit; a detour through a double would round it.
    QTest::newRow("month day out of range")
        << "schedule" << QByteArray(R"({"frequency": "monthly", "month_day": 9223372036854775807})")
        << R"({"frequency":"monthly","month_day":9223372036854775807})";
    QTest::newRow("time out of range") << "schedule" << QByteArray(R"({"frequency": "daily", "time": "99:99"})")
                                       << R"({"frequency":"daily","time":"99:99"})";
    // 24:00 is not taken as midnight and comes back raw, while 23:59 in a row below is readable.
    QTest::newRow("hour 24") << "schedule" << QByteArray(R"({"time": "24:00"})") << R"({"time":"24:00"})";
    // The input bytes are the UTF-8 form of U+202E, which would reverse the text after it on
    // screen. The expected value is a raw literal, so its backslash escape is six visible
    // characters and not the control character itself.
    QTest::newRow("override in an unreadable schedule")
        << "schedule" << QByteArray("{\"time\": \"99:99\xE2\x80\xAE\"}") << R"({"time":"99:99\u202E"})";
    // Day 1 is Monday and day 3 Wednesday, and they are listed in week order though sent as 3, 1.
    // Here the literal is not raw, so the space before AM is a real narrow no-break space.
    QTest::newRow("a readable weekly schedule")
        << "schedule" << QByteArray(R"({"frequency": "weekly", "time": "08:00", "weekdays": [3, 1]})")
        << QStringLiteral("Every Monday, Wednesday at 8:00\u202FAM");
    // A daily schedule does not use month_day, so its 0 must not push an otherwise readable
    // schedule into the raw form.
    QTest::newRow("a day out of range unused by a daily schedule")
        << "schedule" << QByteArray(R"({"frequency": "daily", "time": "23:59", "month_day": 0})")
        << QStringLiteral("Every day at 11:59\u202FPM");
    // Twenty nines exceed even an unsigned 64-bit integer, so the version is refused rather than
    // wrapped or cut.
    QTest::newRow("version part past the range")
        << "version" << QByteArray(R"({"version": "99999999999999999999.0.0", "build": "-5"})") << "(none)";
    // A bad build costs just the bracketed part; the version itself is still shown.
    QTest::newRow("negative build left out") << "version" << QByteArray(R"({"version": "1.5.0", "build": "-5"})") << "1.5.0";
    QTest::newRow("version and build") << "version" << QByteArray(R"({"version": "1.5.0", "build": "12"})") << "1.5.0 (12)";
    // The valid beginning 1.5.0 is not salvaged: trailing text refuses the version as a whole.
    QTest::newRow("version text of any length")
        << "version" << QByteArray(R"({"version": "1.5.0)") + QByteArray(100, '-') + QByteArray(R"("})") << "(none)";
    const QByteArray megabyte(1024 * 1024, 'X');
    QTest::newRow("currency code of a megabyte")
        << "invoice" << QByteArray(R"({"id": "i1", "amount": 12, "currency": ")") + megabyte + QByteArray(R"("})")
        << QStringLiteral("—");
    // One letter too many is refused, not shortened to the valid CAD.
    QTest::newRow("currency code of four letters") << "invoice" << QByteArray(R"({"id": "i1", "amount": 12, "currency": "CADX"})")
                                                  << QStringLiteral("—");
    // A code of the wrong type is not treated like a missing one: this gives the dash, while the
    // row without any code gives $12.
    QTest::newRow("currency code not a text") << "invoice" << QByteArray(R"({"id": "i1", "amount": 12, "currency": 124})")
                                              << QStringLiteral("—");
    QTest::newRow("currency code in lower case") << "invoice" << QByteArray(R"({"id": "i1", "amount": 12, "currency": "cad"})")
                                                 << QStringLiteral("$12");
    QTest::newRow("no currency code") << "invoice" << QByteArray(R"({"id": "i1", "amount": 12})") << QStringLiteral("$12");
  }
  void shownAsReadable() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    // The view borrows the bytes of json, which stays alive for the whole test. The explicit size
    // spares a scan for the terminator over the megabyte row.
    const std::optional<Json> parsed = parseJson(std::string_view(json.constData(), size_t(json.size())));
    QVERIFY(parsed);
    QCOMPARE(shown(kind, *parsed), expected);
  }

  // A code of any length is refused before it is copied or formatted.
  void currencyRefusedWhole() {
    // 1 << 20 is 1,048,576 letters. The amount of 12 is valid by itself, yet it must vanish with
    // the code, since a figure in an unknown currency would mislead.
    const Invoice invoice = Invoice::fromJson({{"id", "i1"}, {"amount", 12}, {"currency", std::string(1 << 20, 'X')}});
    QVERIFY(!invoice.amount());
    QVERIFY(invoice.currency().isEmpty());
    const OrgBilling billing =
        OrgBilling::fromJson({{"amount_per_seat_cents", 1500}, {"currency", std::string(1 << 20, 'X')}});
    QVERIFY(!billing.amountPerSeat());
    // Without any code the price per seat still reads: 1500 cents become 15.0. The missing amount
    // above is therefore due to the refused code.
    QCOMPARE(OrgBilling::fromJson({{"amount_per_seat_cents", 1500}}).amountPerSeat(), std::optional<double>(15.0));
  }
};

QTEST_GUILESS_MAIN(TestAbsurdNumbers)
#include "tst_absurd_numbers.moc"
