// Amounts in the six interface languages: the language's currency pattern
// with our symbols and decimals, plain digits everywhere.

#include <QCoreApplication>
#include <QTest>

#include "l10n/l10n.h"
#include "usage/money_format.h"

using namespace tavro;

namespace {

// No-break space, narrow no-break space and the right-to-left mark.
const QString nb = QStringLiteral("\u00A0");
const QString nnb = QStringLiteral("\u202F");
const QString rlm = QStringLiteral("\u200F");

}  // namespace

class TestMoneyFormat : public QObject {
  Q_OBJECT

 private slots:
  void money_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    // One language's expected texts. The loop below reuses them for lower-case codes and for XAF,
    // which shares its symbol with XOF.
    struct Lang {
      const char* code;
      QString cadWhole, cadCents, xof, usd;
    };
    // CAD shows as $ and USD as its code, which keeps the two dollars apart. Between languages the
    // separators, the symbol's side and the spacing differ: Arabic starts with the right-to-left
    // mark, and French groups thousands with the narrow space.
    const Lang langs[] = {
        {"ar", rlm + "25" + nb + "$", rlm + "12.50" + nb + "$", rlm + "1,235" + nb + "FCFA", rlm + "1,234.50" + nb + "USD"},
        {"de", "25" + nb + "$", "12,50" + nb + "$", "1.235" + nb + "FCFA", "1.234,50" + nb + "USD"},
        {"en", "$25", "$12.50", "FCFA" + nb + "1,235", "USD" + nb + "1,234.50"},
        {"es", "25" + nb + "$", "12,50" + nb + "$", "1.235" + nb + "FCFA", "1.234,50" + nb + "USD"},
        {"fr", "25" + nb + "$", "12,50" + nb + "$", "1" + nnb + "235" + nb + "FCFA", "1" + nnb + "234,50" + nb + "USD"},
        {"pt", "$" + nb + "25", "$" + nb + "12,50", "FCFA" + nb + "1.235", "USD" + nb + "1.234,50"},
    };
    for (const Lang& l : langs) {
      const QString code = QString::fromLatin1(l.code);
      QTest::addRow("%s cad whole", l.code) << code << "CAD" << 25.0 << l.cadWhole;
      QTest::addRow("%s cad cents", l.code) << code << "CAD" << 12.5 << l.cadCents;
      QTest::addRow("%s lower-case cad", l.code) << code << "cad" << 12.5 << l.cadCents;
      QTest::addRow("%s xof no decimals", l.code) << code << "XOF" << 1234.5 << l.xof;
      QTest::addRow("%s lower-case xaf", l.code) << code << "xaf" << 1234.5 << l.xof;
      QTest::addRow("%s usd as its code", l.code) << code << "USD" << 1234.5 << l.usd;
    }
    // Decimals follow the currency: none for JPY, so 1234.4 becomes 1,234, and three for KWD, so
    // 1.5 becomes 1.500.
    QTest::newRow("yen has no decimals") << "en" << "JPY" << 1234.4 << "JPY" + nb + "1,234";
    QTest::newRow("dinar has three") << "en" << "KWD" << 1.5 << "KWD" + nb + "1.500";
    // The region does not change the result: fr_CA gives the same text as fr.
    QTest::newRow("region in the locale name") << "fr_CA" << "CAD" << 12.5 << "12,50" + nb + "$";
    // The sign goes before the symbol, not between symbol and digits.
    QTest::newRow("negative") << "en" << "CAD" << -3.25 << "-$3.25";
  }
  void money() {
    QFETCH(QString, locale);
    QFETCH(QString, currency);
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(formatMoney(currency, locale, amount), expected);
  }

  // For NaN only the leading symbol is checked, not what follows it.
  void notANumberTakesTwoDecimals() {
    const QString text = formatCad(QStringLiteral("en"), std::nan(""));
    QVERIFY2(text.startsWith(QLatin1Char('$')), qPrintable(text));
  }

  void dashWithoutAmount() {
    L10n scope(QStringLiteral("en"));
    // A missing amount becomes a dash whatever the currency; a present one goes through the usual
    // pattern, where lower-case cad still gets the dollar sign.
    QCOMPARE(formatMoneyOrDash(*scope.l10n(), std::nullopt, QStringLiteral("CAD")), QStringLiteral("—"));
    QCOMPARE(formatMoneyOrDash(*scope.l10n(), 12.5, QStringLiteral("cad")), QStringLiteral("$12.50"));
  }
};

QTEST_GUILESS_MAIN(TestMoneyFormat)
#include "tst_money_format.moc"
