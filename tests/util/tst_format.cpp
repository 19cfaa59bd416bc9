// Times, reset moments, counts and durations in the interface language.

#include <QCoreApplication>
#include <QTest>

#include "l10n/l10n.h"
#include "l10n/count_format.h"
#include "util/format.h"

using tavro::AppLocalizations;

namespace {

// Builds a wall-clock time in the zone of the machine, so the expected texts hold wherever the
// tests run.
QDateTime local(int y, int mo, int d, int h, int mi, int s = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

}  // namespace

class TestFormat : public QObject {
  Q_OBJECT

 private slots:
  void formatTime_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("expected");
    // French writes the hour without a leading zero but keeps it in the minutes; Portuguese and
    // German below pad both.
    QTest::newRow("fr morning") << "fr" << local(2024, 3, 5, 9, 5) << "9 h 05";
    QTest::newRow("fr evening") << "fr" << local(2024, 3, 5, 21, 30) << "21 h 30";
    // The region does not change the result: fr_CA reads like fr.
    QTest::newRow("fr with region") << "fr_CA" << local(2024, 3, 5, 9, 5) << "9 h 05";
    QTest::newRow("en morning") << "en" << local(2024, 3, 5, 9, 5) << "9:05 AM";
    QTest::newRow("en evening") << "en" << local(2024, 3, 5, 21, 30) << "9:30 PM";
    QTest::newRow("pt is 24-hour") << "pt" << local(2024, 3, 5, 9, 5) << "09:05";
    QTest::newRow("pt evening") << "pt" << local(2024, 3, 5, 21, 30) << "21:30";
    QTest::newRow("de") << "de" << local(2024, 3, 5, 9, 5) << "09:05";
    QTest::newRow("es") << "es" << local(2024, 3, 5, 21, 30) << "21:30";
    // Arabic is expected with the digits 0 to 9, not with its own.
    QTest::newRow("ar plain digits") << "ar" << local(2024, 3, 5, 21, 30) << "21:30";
  }
  void formatTime() {
    QFETCH(QString, locale);
    QFETCH(QDateTime, moment);
    QFETCH(QString, expected);
    QCOMPARE(tavro::formatTime(moment, locale), expected);
  }

  void formatTimeTurnsUtcIntoLocalTime() {
    // The same instant given in UTC has to print the local hour. Without the conversion the text
    // would be off by the zone's offset.
    const QDateTime utc = local(2024, 3, 5, 9, 5).toUTC();
    QCOMPARE(tavro::formatTime(utc, QStringLiteral("fr")), QStringLiteral("9 h 05"));
  }

  void formatResetMoment_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("expected");
    const QDateTime now = local(2024, 3, 3, 12, 0);
    Q_UNUSED(now);
    // All rows are measured from noon on Sunday, 3 March 2024, the moment the test below passes as
    // now.
    QTest::newRow("later today") << "en" << local(2024, 3, 3, 21, 30) << "at 9:30 PM";
    // A moment already past still reads as today, since the calendar day decides the wording.
    QTest::newRow("earlier today") << "en" << local(2024, 3, 3, 8, 0) << "at 8:00 AM";
    // This is just 21 hours and 5 minutes after noon, yet it counts as tomorrow because the date
    // differs.
    QTest::newRow("tomorrow") << "en" << local(2024, 3, 4, 9, 5) << "tomorrow at 9:05 AM";
    QTest::newRow("after tomorrow") << "en" << local(2024, 3, 5, 9, 5) << "on Tuesday, March 5 at 9:05 AM";
    QTest::newRow("fr after tomorrow") << "fr" << local(2024, 3, 5, 9, 5) << "le mardi 5 mars à 9 h 05";
    QTest::newRow("fr tomorrow") << "fr" << local(2024, 3, 4, 21, 30) << "demain à 21 h 30";
    QTest::newRow("de today") << "de" << local(2024, 3, 3, 21, 30) << "um 21:30";
  }
  void formatResetMoment() {
    QFETCH(QString, language);
    QFETCH(QDateTime, moment);
    QFETCH(QString, expected);
    // The scope provides the strings of one language and is kept in a local variable, so it
    // outlives the reference taken from it in the next line.
    tavro::L10n scope(language);
    QCOMPARE(tavro::formatResetMoment(*scope.l10n(), moment, local(2024, 3, 3, 12, 0)), expected);
  }

  void minutesUntil_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("expected");
    // Minutes round up and never fall below 1: 61 seconds give 2, 60 and 59 give 1, and so do zero
    // and an hour in the past.
    QTest::newRow("61 s") << 61 << 2;
    QTest::newRow("60 s") << 60 << 1;
    QTest::newRow("59 s") << 59 << 1;
    QTest::newRow("now") << 0 << 1;
    QTest::newRow("an hour ago") << -3600 << 1;
    QTest::newRow("an hour") << 3600 << 60;
  }
  void minutesUntil() {
    QFETCH(int, seconds);
    QFETCH(int, expected);
    const QDateTime now = local(2024, 3, 3, 12, 0);
    QCOMPARE(tavro::minutesUntil(now.addSecs(seconds), now), expected);
  }

  void minutesUntilCutsPartialSecondsTowardZero() {
    const QDateTime now = local(2024, 3, 3, 12, 0);
    QCOMPARE(tavro::minutesUntil(now.addMSecs(60'900), now), 1);
    QCOMPARE(tavro::minutesUntil(now.addMSecs(900), now), 1);
  }

  void formatGuestReset_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("37 min") << "en" << 37 * 60 << "in 37 min";
    // The limit is counted in seconds: 3600 still reads as 60 minutes, while 3601 switches to the
    // clock time. That is noon plus 1:00:01, shown as 1:00 PM without the second.
    QTest::newRow("exactly 60 min") << "en" << 3600 << "in 60 min";
    QTest::newRow("60 min and 1 s") << "en" << 3601 << "at 1:00 PM";
    // A moment already past shows as one minute, not as zero or a negative number.
    QTest::newRow("past") << "fr" << -10 << "dans 1 min";
    // Arabic has a form of its own for one minute, written without a digit.
    QTest::newRow("ar one minute") << "ar" << 30 << QString::fromUtf8("خلال دقيقة");
  }
  void formatGuestReset() {
    QFETCH(QString, language);
    QFETCH(int, seconds);
    QFETCH(QString, expected);
    tavro::L10n scope(language);
    const QDateTime now = local(2024, 3, 3, 12, 0);
    QCOMPARE(tavro::formatGuestReset(*scope.l10n(), now.addSecs(seconds), now), expected);
  }

  void formatWindowDuration_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("45") << "en" << 45 << "45 minutes";
    // Hours are used just when they come out even: 300 / 60 is 5 hours, but 90 leaves 30 over and
    // stays in minutes.
    QTest::newRow("90 is not whole hours") << "en" << 90 << "90 minutes";
    QTest::newRow("300") << "en" << 300 << "5 hours";
    QTest::newRow("60") << "en" << 60 << "1 hour";
    // Zero divides evenly by 60 as well, yet it has to read as minutes.
    QTest::newRow("0") << "en" << 0 << "0 minutes";
    QTest::newRow("1") << "en" << 1 << "1 minute";
    QTest::newRow("fr 60") << "fr" << 60 << "1 heure";
  }
  void formatWindowDuration() {
    QFETCH(QString, language);
    QFETCH(int, minutes);
    QFETCH(QString, expected);
    tavro::L10n scope(language);
    QCOMPARE(tavro::formatWindowDuration(*scope.l10n(), minutes), expected);
  }

  void formatCountAndPercent_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("percent");
    QTest::newRow("en") << "en"
                        << "12,345"
                        << "42%";
    // CLDR's spaces: no-break before the percent sign, narrow no-break between French thousands.
    QTest::newRow("de") << "de"
                        << "12.345" << QStringLiteral("42\u00A0%");
    QTest::newRow("fr") << "fr" << QStringLiteral("12\u202F345") << QStringLiteral("42\u00A0%");
  }
  void formatCountAndPercent() {
    QFETCH(QString, locale);
    QFETCH(QString, count);
    QFETCH(QString, percent);
    QCOMPARE(tavro::formatCount(12345, locale), count);
    // The value is already a percentage: 42 stands for 42%, not a fraction such as 0.42.
    QCOMPARE(tavro::formatPercent(42, locale), percent);
  }

  // Without the mark, "10 / 30" inside Arabic text shows as "30 / 10".
  void formatCounter_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("max");
    QTest::addColumn<QString>("expected");
    QTest::newRow("en") << "en" << qint64(10) << qint64(30) << QStringLiteral("\u200E10 / 30");
    // Both numbers are grouped by the rules of the locale, and the left-to-right mark U+200E
    // stands once, in front of the whole counter.
    QTest::newRow("en grouped") << "en" << qint64(1234) << qint64(4000) << QStringLiteral("\u200E1,234 / 4,000");
    QTest::newRow("ar") << "ar" << qint64(10) << qint64(30) << QStringLiteral("\u200E10 / 30");
    QTest::newRow("de grouped") << "de" << qint64(0) << qint64(4000) << QStringLiteral("\u200E0 / 4.000");
  }
  void formatCounter() {
    QFETCH(QString, locale);
    QFETCH(qint64, count);
    QFETCH(qint64, max);
    QFETCH(QString, expected);
    QCOMPARE(tavro::formatCounter(count, max, locale), expected);
  }

  void arabicNumbersUsePlainDigits() {
    const QString count = tavro::formatCount(12345, QStringLiteral("ar"));
    // The range U+0660 to U+0669 holds the Arabic-Indic digits, none of which may appear.
    for (const QChar c : count) QVERIFY2(!(c.unicode() >= 0x0660 && c.unicode() <= 0x0669), qPrintable(count));
    // An empty text would pass the loop above, so this asks for real digits. The last three stay
    // together whatever separator splits the thousands.
    QVERIFY(count.contains(QStringLiteral("345")));
  }
};

// Nothing here draws, so a core application is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
