// The product's catalog: every message with parameters renders in every
// language, and the texts the product relies on hold.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QTest>

#include "l10n/languages.h"
#include "l10n/message_runtime.h"

using namespace tavro;

namespace {

const QStringList kLanguages{QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("en"),
                             QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("pt")};

std::unique_ptr<AppLocalizations> catalog(const QString& language) { return lookupAppLocalizations(QLocale(language)); }

// Calls a message by name; integer parameters take `ints` in order, text and
// other parameters take "x".
QString render(const AppLocalizations& c, const QMetaMethod& m, const QList<qint64>& ints) {
  QList<QGenericArgument> args;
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

QString render(const AppLocalizations& c, const QMetaMethod& m, qint64 count) {
  return render(c, m, QList<qint64>(m.parameterCount(), count));
}

// How often the number `digit` stands on its own in a text ("1" in "+1 ligne", not in "10").
qsizetype standalone(const QString& text, QChar digit) {
  qsizetype n = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != digit) continue;
    const bool before = i > 0 && text[i - 1].isDigit();
    const bool after = i + 1 < text.size() && text[i + 1].isDigit();
    if (!before && !after) ++n;
  }
  return n;
}

// The categories named at the top level of each plural block of a message.
QList<QStringList> pluralBlocks(const QString& message) {
  QList<QStringList> blocks;
  static const QRegularExpression head(QStringLiteral("\\{\\d+, plural,"));
  for (auto it = head.globalMatch(message); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    QStringList selectors;
    QString pending;
    int depth = 1;
    for (qsizetype i = m.capturedEnd(); i < message.size() && depth > 0; ++i) {
      const QChar c = message[i];
      if (c == u'{') {
        if (depth == 1) selectors << std::exchange(pending, QString()).trimmed();
        ++depth;
      } else if (c == u'}') {
        --depth;
      } else if (depth == 1) {
        pending += c;
      }
    }
    blocks << selectors;
  }
  return blocks;
}

QString categoryName(l10n::Plural p) {
  static const char* const names[] = {"zero", "one", "two", "few", "many", "other"};
  return QString::fromLatin1(names[static_cast<int>(p)]);
}

// Every fixed text and every message (integers at `count`, texts "x") of a catalog.
QStringList everyText(const AppLocalizations& c, qint64 count) {
  const QMetaObject* meta = c.metaObject();
  QStringList texts;
  for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
    texts << meta->property(i).read(&c).toString();
  for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
    if (meta->method(i).methodType() == QMetaMethod::Method) texts << render(c, meta->method(i), count);
  return texts;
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

  // French and Portuguese choose the one form for 0 as well: a one form that
  // writes "1" instead of the count would show "1" for nothing, and one that
  // words "one" without the count ("Une fois", "Sua mensagem") reads as one;
  // either needs a zero form. Every integer parameter of every message is set
  // to 1, then to 0, the others held at 7.
  void zeroNeverShowsTheCountOfOne() {
    QStringList faults;
    int checked = 0;
    for (const QString& language : kLanguages) {
      const auto c = catalog(language);
      const QMetaObject* meta = c->metaObject();
      for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() != QMetaMethod::Method) continue;
        for (int p = 0; p < m.parameterCount(); ++p) {
          if (m.parameterMetaType(p).id() != QMetaType::LongLong) continue;
          QList<qint64> ints(m.parameterCount(), 7);
          ints[p] = 1;
          const QString one = render(*c, m, ints);
          ints[p] = 0;
          const QString zero = render(*c, m, ints);
          ++checked;
          if (zero == one && (language == QLatin1String("fr") || language == QLatin1String("pt"))) {
            faults << QStringLiteral("%1 %2 (parameter %3): 0 reads as 1, \"%4\"")
                          .arg(language, QString::fromLatin1(m.name()))
                          .arg(p)
                          .arg(one);
            continue;
          }
          // Where 1 shows its count, 0 must not show that "1": it takes a zero
          // form or the count itself.
          const qsizetype ones = standalone(one, u'1');
          if (ones == 0) continue;
          if (standalone(zero, u'1') >= ones)
            faults << QStringLiteral("%1 %2 (parameter %3): 1 → \"%4\", 0 → \"%5\"")
                          .arg(language, QString::fromLatin1(m.name()))
                          .arg(p)
                          .arg(one, zero);
        }
      }
    }
    for (const QString& fault : faults) qWarning().noquote() << fault;
    QVERIFY(checked > 300);
    QVERIFY2(faults.isEmpty(), "a count of 0 shows 1 (listed above)");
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
    QCOMPARE(catalog("fr")->guestNudgeTitle(0), QStringLiteral("Plus aucun message gratuit"));
    QCOMPARE(catalog("pt")->researchPerDay(0), QStringLiteral("0 vezes por dia no seu plano"));
    QCOMPARE(catalog("fr")->creationWriting(1), QStringLiteral("Tavro écrit le code… 1 ligne"));
    QCOMPARE(catalog("fr")->creationWriting(0), QStringLiteral("Tavro écrit le code… 0 ligne"));
    QCOMPARE(catalog("pt")->creationWriting(1), QStringLiteral("A Tavro está escrevendo o código… 1 linha"));
    QCOMPARE(catalog("pt")->creationWriting(0), QStringLiteral("A Tavro está escrevendo o código… 0 linha"));
  }

  // A file extension standing alone in Arabic text shows its dot on the
  // right side of the word only behind a left-to-right mark.
  void arabicExtensionsFollowADirectionMark() {
    static const QRegularExpression bare(QStringLiteral("(^|[\\s(«])\\.[A-Za-z][A-Za-z0-9]{1,4}\\b"));
    const auto ar = catalog(QStringLiteral("ar"));
    QStringList faults;
    for (const QString& text : everyText(*ar, 1))
      if (bare.match(text).hasMatch()) faults << text;
    for (const QString& fault : faults) qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(), "extensions without a direction mark (listed above)");
    QVERIFY(ar->downloadZip().contains(QChar(0x200E) + QLatin1String(".zip")));
  }

  // Arabic counts take six forms: each plural block names the category of
  // every count shown here, so none falls back to another form's wording.
  void arabicPluralsNameEveryCategory() {
    QFile file(QStringLiteral(TAVRO_L10N_DIR "/app_ar.arb"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject arb = QJsonDocument::fromJson(file.readAll()).object();
    QVERIFY(!arb.isEmpty());
    QStringList faults;
    int blocks = 0;
    for (auto it = arb.begin(); it != arb.end(); ++it) {
      if (it.key().startsWith(u'@')) continue;
      for (const QStringList& selectors : pluralBlocks(it.value().toString())) {
        ++blocks;
        for (const qint64 n : {0, 1, 2, 3, 11, 100}) {
          const QString category = categoryName(l10n::pluralCategory(l10n::Language::Ar, n));
          if (!selectors.contains(category))
            faults << QStringLiteral("%1: %2 (for %3) missing").arg(it.key(), category).arg(n);
        }
      }
    }
    for (const QString& fault : faults) qWarning().noquote() << fault;
    QVERIFY(blocks > 0);
    QVERIFY2(faults.isEmpty(), "Arabic plural forms missing (listed above)");
    // The forms are the ones rendered.
    const auto ar = catalog(QStringLiteral("ar"));
    QCOMPARE(ar->guestNudgeTitle(3), QStringLiteral("تبقّت 3 رسائل مجانية فقط"));
    QCOMPARE(ar->guestNudgeTitle(11), QStringLiteral("تبقّت 11 رسالة مجانية فقط"));
    QCOMPARE(ar->pullRequestTestsPassedCount(2), QStringLiteral("اختباران ناجحان"));
  }

  // In a right-to-left paragraph an opening parenthesis right after Latin
  // text joins the Latin run and turns the wrong way without U+200F.
  void arabicParenthesesAfterLatinTextFollowAMark() {
    static const QRegularExpression bare(QStringLiteral("[A-Za-z0-9][ \\x{00A0}]?\\("));
    const auto ar = catalog(QStringLiteral("ar"));
    QStringList faults;
    for (const QString& text : everyText(*ar, 1))
      if (bare.match(text).hasMatch()) faults << text;
    for (const QString& fault : faults) qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(), "parentheses without U+200F (listed above)");
    QVERIFY(ar->serverPreviewErrorWindowsOnly().contains(QStringLiteral("Windows \u200F(WPF")));
  }

  void arabicCountsUseAsciiDigits() {
    const QString text = catalog("ar")->orgSeatsUsed(12, 40);
    QVERIFY(text.contains(QLatin1String("12")));
    QVERIFY(text.contains(QLatin1String("40")));
  }
};

QTEST_GUILESS_MAIN(TestCatalogMessages)
#include "tst_catalog_messages.moc"
