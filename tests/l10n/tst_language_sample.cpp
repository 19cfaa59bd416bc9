#include <QMetaProperty>
#include <QSet>
#include <QTest>

#include "l10n/app_localizations.h"
#include "l10n/language_sample.h"

using namespace tavro;

class TestLanguageSample : public QObject {
  Q_OBJECT

 private slots:
  // Short, yet every letter the catalog's fixed texts use is in it: a letter
  // left out would still be found and drawn for the first time on screen.
  void holdsEveryLetterOfTheCatalog_data() {
    QTest::addColumn<QString>("language");
    for (const QString& code : AppLocalizations::supportedLanguages()) QTest::newRow(qPrintable(code)) << code;
  }
  void holdsEveryLetterOfTheCatalog() {
    QFETCH(QString, language);
    const QString sample = languageSample(language);
    QVERIFY(!sample.isEmpty());
    QVERIFY2(sample.size() <= 4000, qPrintable(QString::number(sample.size())));

    const std::unique_ptr<AppLocalizations> catalog = AppLocalizations::create(language);
    const QMetaObject* meta = catalog->metaObject();
    qsizetype catalogSize = 0;
    QString missing;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
      const QString text = meta->property(i).read(catalog.get()).toString();
      catalogSize += text.size();
      for (const QChar c : text)
        if (!c.isSpace() && !sample.contains(c) && !missing.contains(c)) missing += c;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY(sample.size() * 5 < catalogSize);
  }

  // Arabic letters take another form at the start, inside and at the end of
  // a word: the sample shows a common one in each.
  void showsArabicLettersInEveryPosition() {
    const QString sample = languageSample(QStringLiteral("ar"));
    const QChar meem(0x0645);
    const auto at = [&](bool before, bool after) {
      for (qsizetype i = 0; i < sample.size(); ++i) {
        if (sample.at(i) != meem) continue;
        const bool b = i > 0 && sample.at(i - 1).isLetter();
        const bool a = i + 1 < sample.size() && sample.at(i + 1).isLetter();
        if (b == before && a == after) return true;
      }
      return false;
    };
    QVERIFY(at(false, true));
    QVERIFY(at(true, true));
    QVERIFY(at(true, false));
  }

  // A lam and the alef after it are drawn as one glyph, another for each
  // alef and whether a letter comes before: every such pair of the catalog
  // is in the sample (the first switch into Arabic drew "الأسبوع" anew).
  void showsEveryLamAlefOfTheCatalog() {
    const auto pairs = [](const QString& text) {
      QSet<QString> found;
      for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const char16_t next = text.at(i + 1).unicode();
        if (text.at(i).unicode() != 0x0644 || (next != 0x0622 && next != 0x0623 && next != 0x0625 && next != 0x0627))
          continue;
        const bool before = i > 0 && text.at(i - 1).isLetter();
        found.insert((before ? QStringLiteral("-") : QString()) + text.mid(i, 2));
      }
      return found;
    };
    const QString language = QStringLiteral("ar");
    const std::unique_ptr<AppLocalizations> catalog = AppLocalizations::create(language);
    QSet<QString> inCatalog;
    const QMetaObject* meta = catalog->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
      if (meta->property(i).typeId() == QMetaType::QString)
        inCatalog.unite(pairs(meta->property(i).read(catalog.get()).toString()));
    QVERIFY(!inCatalog.isEmpty());
    const QSet<QString> inSample = pairs(languageSample(language));
    QVERIFY2(inSample.contains(inCatalog), qPrintable(QStringList(inCatalog.subtract(inSample).values()).join(u' ')));
  }
  void boundedAndEmptyForAnUnknownLanguage() {
    QVERIFY(languageSample(QStringLiteral("xx")).isEmpty());
    QVERIFY(languageSample(QStringLiteral("ar"), 300).size() <= 300);
  }
};

QTEST_MAIN(TestLanguageSample)
#include "tst_language_sample.moc"
