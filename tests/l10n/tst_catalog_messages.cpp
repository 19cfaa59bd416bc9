// The product's catalog: every message with parameters renders in every
// language, and the texts the product relies on hold.
#include <QMetaMethod>
#include <QRegularExpression>
#include <QTest>

#include "l10n/languages.h"

using namespace tavro;

namespace {

const QStringList kLanguages{QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("en"),
                             QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("pt")};

std::unique_ptr<AppLocalizations> catalog(const QString& language) { return lookupAppLocalizations(QLocale(language)); }

// Calls a message by name with the given arguments (qint64, QString or QVariant by signature).
QString render(const AppLocalizations& c, const QMetaMethod& m, qint64 count) {
  QList<QGenericArgument> args;
  QList<qint64> ints(m.parameterCount(), count);
  QList<QString> texts(m.parameterCount(), QStringLiteral("x"));
  QList<QVariant> values(m.parameterCount(), QVariant(QStringLiteral("x")));
  for (int i = 0; i < m.parameterCount(); ++i) {
    switch (m.parameterMetaType(i).id()) {
      case QMetaType::LongLong: args.append(Q_ARG(qint64, ints[i])); break;
      case QMetaType::QString: args.append(Q_ARG(QString, texts[i])); break;
      default: args.append(Q_ARG(QVariant, values[i])); break;
    }
  }
  while (args.size() < 10) args.append(QGenericArgument());
  QString out;
  const bool ok = m.invoke(const_cast<AppLocalizations*>(&c), Qt::DirectConnection, Q_RETURN_ARG(QString, out), args[0],
                           args[1], args[2], args[3], args[4], args[5], args[6], args[7], args[8], args[9]);
  return ok ? out : QStringLiteral("<invoke failed>");
}

}  // namespace

class TestCatalogMessages : public QObject {
  Q_OBJECT

 private slots:
  void everyMessageRendersInEveryLanguage() {
    static const QRegularExpression leftover(QStringLiteral("\\{\\d"));
    int rendered = 0;
    for (const QString& language : kLanguages) {
      const auto c = catalog(language);
      const QMetaObject* meta = c->metaObject();
      for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() != QMetaMethod::Method || m.parameterCount() == 0) continue;
        for (qint64 count : {0, 1, 2, 3, 11, 100}) {
          const QString text = render(*c, m, count);
          const QString where = language + QLatin1Char(' ') + QString::fromLatin1(m.name()) +
                                QLatin1Char(' ') + QString::number(count);
          QVERIFY2(text != QLatin1String("<invoke failed>"), qPrintable(where));
          QVERIFY2(!leftover.match(text).hasMatch(), qPrintable(where + QLatin1String(": ") + text));
          ++rendered;
        }
      }
    }
    QVERIFY(rendered > 1000);
  }

  void fixedTexts() {
    for (const QString& language : kLanguages) {
      const auto c = catalog(language);
      QCOMPARE(c->appTitle(), QStringLiteral("Tavro"));
      QCOMPARE(c->tierStandard(), QStringLiteral("Tavro"));
    }
  }

  void spotChecks() {
    QCOMPARE(catalog("fr")->guestQuestionsLeft(0), QStringLiteral("Plus aucun message gratuit"));
    QCOMPARE(catalog("en")->guestQuestionsLeft(0), QStringLiteral("No free messages left"));
    QCOMPARE(catalog("en")->guestQuestionsLeft(1), QStringLiteral("1 free message left"));
    QCOMPARE(catalog("ar")->researchPerDay(2), QStringLiteral("مرتان يوميًا مع باقتك"));
    QCOMPARE(catalog("en")->researchPerDay(1), QStringLiteral("Once a day on your plan"));
    QCOMPARE(catalog("en")->orgInviteSend(0), QStringLiteral("Send invitations"));
    QCOMPARE(catalog("en")->orgInviteSend(1), QStringLiteral("Send invitation"));
    QCOMPARE(catalog("en")->orgInviteSend(3), QStringLiteral("Send 3 invitations"));
    QCOMPARE(catalog("fr")->orgSeatsUsed(2, 5), QStringLiteral("2 sièges utilisés sur 5"));
    QCOMPARE(catalog("fr")->orgSeatsUsed(0, 5), QStringLiteral("0 siège utilisé sur 5"));
    QCOMPARE(catalog("en")->pullRequestFilesSummary(3, 12, 0), QStringLiteral("3 files · +12 \u22120"));
    QCOMPARE(catalog("fr")->storeBuildQuotaLeft(0), QStringLiteral("Plus aucune compilation ce mois-ci"));
    QCOMPARE(catalog("en")->storeBuildChecklistBlocking(0), QStringLiteral("0 things to fix before building"));
    QCOMPARE(catalog("en")->storeBuildChecklistBlocking(1), QStringLiteral("1 thing to fix before building"));
  }

  void arabicCountsUseAsciiDigits() {
    const QString text = catalog("ar")->orgSeatsUsed(12, 40);
    QVERIFY(text.contains(QLatin1String("12")));
    QVERIFY(text.contains(QLatin1String("40")));
  }
};

QTEST_GUILESS_MAIN(TestCatalogMessages)
#include "tst_catalog_messages.moc"
