// The catalog compiler's checks: every fault of the message files fails the
// build with an error naming the file, the key and the language.

#include <QTest>

#include "arb_catalog.h"

using namespace tavro::l10ngen;

namespace {

// A two-language catalog: a template (en) and one translation (fr).
CompileResult compile(const QString& english, const QString& french) {
  // The file names given here are the ones the expected errors begin with.
  const std::vector<ArbFile> files{{"en", "app_en.arb", english.toStdString()},
                                   {"fr", "app_fr.arb", french.toStdString()}};
  return compileCatalog(files, "en");
}

// One error to a row, so that a test can look for a single fragment among several errors.
QString errorsOf(const CompileResult& result) {
  QStringList lines;
  for (const Diagnostic& diagnostic : result.errors) lines << QString::fromStdString(diagnostic.format());
  return lines.join(QLatin1Char('\n'));
}

// The layout matters: errorNetwork has to stay on the fourth row of this text and its metadata on
// the fifth, because expected errors quote those positions.
const char* const kEnglish = R"({
  "@@locale": "en",
  "sheetClose": "Close",
  "errorNetwork": "Unable to reach the server ({0}).",
  "@errorNetwork": { "placeholders": { "0": { "type": "String" } } },
  "linesLeft": "{0, plural, one{1 line} other{{0} lines}}",
  "@linesLeft": { "placeholders": { "0": { "type": "int" } } }
})";

}  // namespace

// The fault tests start from a sound pair of files and damage one spot, so the error they look for
// can be traced to that change.
class TestCatalogCompiler : public QObject {
  Q_OBJECT

 private slots:
  // The French text holds an apostrophe and a # outside a plural, which have to pass as plain
  // characters, and its plural is written without spaces. Entries starting with @ are not
  // messages, so the template's six keys give three. The translation needs no metadata of its own.
  void acceptsAWellFormedCatalog() {
    const CompileResult result = compile(QString::fromUtf8(kEnglish), QStringLiteral(R"({
      "@@locale": "fr",
      "sheetClose": "Fermer",
      "errorNetwork": "Impossible de joindre le serveur ({0}). C'est l'adresse # 1 ?",
      "linesLeft": "{0,plural,one{{0} ligne}other{{0} lignes}}"
    })"));
    QVERIFY2(result.errors.empty(), qPrintable(errorsOf(result)));
    QCOMPARE(result.catalog.messages.size(), size_t(3));
    QCOMPARE(result.catalog.messages[1].params.size(), size_t(1));
  }

  void reportsFaults_data() {
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");
    QTest::addColumn<QString>("expected");

    const QString english = QString::fromUtf8(kEnglish);
    // Puts sheetClose on the third row, errorNetwork on the fourth and linesLeft on the fifth, the
    // positions the errors quote. The three-argument arg() fills all places in one pass, so a %
    // inside a text is not expanded again.
    const auto french = [](const QString& close, const QString& network, const QString& lines) {
      return QStringLiteral(
                 "{\n  \"@@locale\": \"fr\",\n  \"sheetClose\": \"%1\",\n  \"errorNetwork\": \"%2\",\n"
                 "  \"linesLeft\": \"%3\"\n}")
          .arg(close, network, lines);
    };
    const QString network = QStringLiteral("Serveur ({0}) injoignable.");
    const QString lines = QStringLiteral("{0, plural, one{{0} ligne} other{{0} lignes}}");

    // The French file has no position to point at, so the error gives the template's instead.
    QTest::newRow("key missing from a language")
        << english << QStringLiteral(R"({"@@locale": "fr", "sheetClose": "Fermer", "linesLeft": "x"})")
        << "app_fr.arb: error: key 'errorNetwork' (fr): missing (app_en.arb defines it at line 4)";
    // Only the closing brace directly follows a newline, so the replacement adds exactly one
    // entry, on the sixth row.
    QTest::newRow("key the template lacks")
        << english << french("Fermer", network, lines).replace("\n}", ",\n  \"extra\": \"x\"\n}")
        << "app_fr.arb:6: error: key 'extra' (fr): not a message of the template";
    // The message has one parameter, numbered 0, so {1} is already past the end.
    QTest::newRow("placeholder the key does not have")
        << english << french("Fermer", QStringLiteral("Serveur {1}"), lines)
        << "app_fr.arb:4: error: key 'errorNetwork' (fr): uses placeholder {1} but the message has 1 ({0})";
    QTest::newRow("placeholder in a fixed text")
        << english << french("Fermer {0}", network, lines)
        << "app_fr.arb:3: error: key 'sheetClose' (fr): uses placeholder {0} but the message has no parameters";
    QTest::newRow("named placeholder")
        << english << french("Fermer", QStringLiteral("Serveur {path}"), lines)
        << "key 'errorNetwork' (fr): the text does not parse: placeholder {path} must be positional";
    QTest::newRow("plural without other")
        << english << french("Fermer", network, QStringLiteral("{0, plural, one{{0} ligne}}"))
        << "key 'linesLeft' (fr): the text does not parse: {0, plural} has no 'other' form";
    // Both one and other are required of a plural, while the select row below is only faulted for
    // other.
    QTest::newRow("plural without one") << english
                                        << french("Fermer", network, QStringLiteral("{0, plural, other{{0} lignes}}"))
                                        << "{0, plural} has no 'one' form";
    QTest::newRow("select without other")
        << english << french("Fermer", network, QStringLiteral("{0, select, react{React}}"))
        << "key 'linesLeft' (fr): the text does not parse: {0, select} has no 'other' form";
    QTest::newRow("unknown plural category")
        << english << french("Fermer", network, QStringLiteral("{0, plural, one{a} several{b} other{c}}"))
        << "unknown plural category 'several'";
    QTest::newRow("explicit value selector")
        << english << french("Fermer", network, QStringLiteral("{0, plural, =0{a} one{b} other{c}}"))
        << "explicit values such as '=0' are not supported";
    // After the number only } or a comma can follow, and here comes a closing parenthesis.
    QTest::newRow("unclosed brace") << english << french("Fermer", QStringLiteral("Serveur ({0) injoignable"), lines)
                                    << "key 'errorNetwork' (fr): the text does not parse: expected '}' or ','";
    QTest::newRow("stray closing brace") << english << french("Fermer}", network, lines)
                                         << "key 'sheetClose' (fr): the text does not parse: unmatched '}'";
    QTest::newRow("unsupported argument type")
        << english << french("Fermer", QStringLiteral("{0, number}"), lines) << "unsupported form 'number'";
    QTest::newRow("duplicated form") << english
                                     << french("Fermer", network, QStringLiteral("{0, plural, one{a} one{b} other{c}}"))
                                     << "form 'one' appears twice";
    // The text itself parses; the fault is the type. The template declares this placeholder as
    // String, and a plural has to count an int.
    QTest::newRow("plural over a text parameter")
        << english << french("Fermer", QStringLiteral("{0, plural, one{a} other{b}}"), lines)
        << "key 'errorNetwork' (fr): the plural count {0} must be of type \"int\"";
    // A JSON reader that keeps one value for each key could not see this: both places have to be
    // known to name the second and refer to the first.
    QTest::newRow("key defined twice")
        << english << french("Fermer", network, lines).replace("\n}", ",\n  \"sheetClose\": \"Clore\"\n}")
        << "app_fr.arb:6: error: key 'sheetClose' (fr): defined twice (first at line 3)";
    // Nothing could be read, so the error names the file and the language but no key.
    QTest::newRow("not JSON") << english << QStringLiteral("{\"sheetClose\": }")
                              << "app_fr.arb: error: (fr): not valid JSON";
    QTest::newRow("locale of another language")
        << english << french("Fermer", network, lines).replace("\"fr\"", "\"de\"")
        << "app_fr.arb:2: error: (fr): \"@@locale\" is \"de\"";
    // From here on the template is the damaged file and the French one stays sound, so the errors
    // name app_en.arb or (en).
    QTest::newRow("unknown parameter type")
        << QString(english).replace("\"String\"", "\"Text\"") << french("Fermer", network, lines)
        << "app_en.arb:5: error: key 'errorNetwork' (en): placeholder {0} needs a type";
    QTest::newRow("placeholders not numbered from 0")
        << QString(english).replace("{ \"0\": { \"type\": \"String\" } }", "{ \"path\": { \"type\": \"String\" } }")
        << french("Fermer", network, lines) << "placeholders must be named \"0\", \"1\", … in order";
    // deleteLater is a slot of QObject. The French file still says sheetClose, so the two files no
    // longer match either; the row looks only for the error about the name.
    QTest::newRow("reserved key") << QString(english).replace("sheetClose", "deleteLater")
                                  << french("Fermer", network, lines)
                                  << "key 'deleteLater' (en): this name is reserved";
    QTest::newRow("key not in lowerCamelCase")
        << QString(english).replace("sheetClose", "sheet_close") << french("Fermer", network, lines)
        << "key 'sheet_close' (en): a key is a lowerCamelCase name";
    // Renaming the metadata leaves it without a message and also leaves linesLeft without its
    // declared parameter. Only the first of these is looked for.
    QTest::newRow("metadata without message")
        << QString(english).replace("\"@linesLeft\"", "\"@linesRight\"") << french("Fermer", network, lines)
        << "key 'linesRight' (en): metadata for a message that does not exist";
  }

  // Looks for a fragment and not for equality, because one change can cause several errors. On
  // failure the full list is printed.
  void reportsFaults() {
    QFETCH(QString, english);
    QFETCH(QString, french);
    QFETCH(QString, expected);
    const QString errors = errorsOf(compile(english, french));
    QVERIFY2(errors.contains(expected), qPrintable(QStringLiteral("expected «%1» in:\n%2").arg(expected, errors)));
  }

  // The template ties dialogClose to sheetClose, and the tie is checked in the translation.
  // Neither file has an "@@locale", which must be accepted, since the first row expects no error
  // at all.
  void sameTextAcrossMessages_data() {
    QTest::addColumn<QString>("frenchClose");
    QTest::addColumn<QString>("expected");
    QTest::newRow("same text") << "Fermer"
                               << "";
    // The empty row in the French text puts dialogClose on the fourth row, so this also checks
    // that blank rows are counted.
    QTest::newRow("different text") << "Clore"
                                    << "app_fr.arb:4: error: key 'dialogClose' (fr): must read exactly as "
                                       "\"sheetClose\": \"Clore\" is not \"Fermer\"";
  }

  void sameTextAcrossMessages() {
    QFETCH(QString, frenchClose);
    QFETCH(QString, expected);
    const CompileResult result =
        compile(QStringLiteral(R"({
  "sheetClose": "Close",
  "dialogClose": "Close",
  "@dialogClose": { "x-sameTextAs": "sheetClose" }
})"),
                QStringLiteral("{\n  \"sheetClose\": \"Fermer\",\n\n  \"dialogClose\": \"%1\"\n}").arg(frenchClose));
    const QString errors = errorsOf(result);
    // Every text contains the empty one, so a row without an expected error needs its own check
    // that nothing was reported.
    if (expected.isEmpty())
      QVERIFY2(errors.isEmpty(), qPrintable(errors));
    else
      QVERIFY2(errors.contains(expected), qPrintable(errors));
  }

  // All three messages are missing from the French file and each gets its own error: the first
  // does not stop the check.
  void reportsEveryFaultAtOnce() {
    const CompileResult result = compile(QString::fromUtf8(kEnglish), QStringLiteral(R"({"@@locale": "fr"})"));
    QCOMPARE(result.errors.size(), size_t(3));
  }
};

// Runs without an application object, which is enough because the compiler is given its files as
// strings in memory.
QTEST_APPLESS_MAIN(TestCatalogCompiler)
#include "tst_catalog_compiler.moc"
