// The app wizard's field rules: identifier problems in their order of
// checks, identifier parts and suggestions, versions, colour codes, listing
// addresses, and limits counted in perceived characters.
#include <QTest>

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "store_builds/app_wizard_rules.h"

using namespace tavro;
using namespace tavro::storebuild;

using OptProblem = std::optional<IdentifierProblem>;
using OptText = std::optional<QString>;
// Checks the wizard's field rules as plain function calls, with no window or service. Most tests
// come in pairs: the function ending in _data fills a table, and the slot of the same name runs
// once per row and fetches the columns by name. An empty optional in a result column means that no
// problem or error is expected. The two optional types are registered with Qt's meta-type system
// so that they can serve as columns.
Q_DECLARE_METATYPE(OptProblem)
Q_DECLARE_METATYPE(OptText)

class TestAppWizardRules : public QObject {
  Q_OBJECT

  L10n scope_{QStringLiteral("en")};
  // The expected messages below are English, which matches the "en" given to scope_, so that
  // member has to live as long as the tests run.
  const AppLocalizations& l10n() const { return AppLocalizations::of(); }

 private slots:
  void identifierProblems_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("ios");
    QTest::addColumn<bool>("android");
    QTest::addColumn<OptProblem>("problem");
    // Four characters plus 147 make 151, one past the limit. The id is otherwise well formed, so
    // the "151" and "150" rows differ by length alone.
    const QString longId = QStringLiteral("com.") + QString(147, u'a');
    QCOMPARE(longId.size(), 151);
    QTest::newRow("empty") << "  " << true << true << OptProblem(IdentifierProblem::empty);
    QTest::newRow("one part") << "myapp" << false << true << OptProblem(IdentifierProblem::format);
    QTest::newRow("one part ios") << "myapp" << true << false << OptProblem(IdentifierProblem::format);
    // Both platform flags are off and the format is still refused, so this check does not depend
    // on the platform.
    QTest::newRow("digit first") << "com.1app" << false << false << OptProblem(IdentifierProblem::format);
    QTest::newRow("digit first ios") << "com.1app" << true << true << OptProblem(IdentifierProblem::format);
    QTest::newRow("accent") << "com.café.app" << false << true << OptProblem(IdentifierProblem::format);
    QTest::newRow("151") << longId << true << true << OptProblem(IdentifierProblem::tooLong);
    QTest::newRow("150") << longId.left(150) << true << true << OptProblem();
    // The same id appears in this row and the next; only the iOS flag turns the underscore into a
    // problem.
    QTest::newRow("underscore ios") << "com.my_shop.app" << true << true << OptProblem(IdentifierProblem::iosUnderscore);
    QTest::newRow("underscore android") << "com.my_shop.app" << false << true << OptProblem();
    // The capital N shows that reserved words match whatever their case. With Android off, the
    // next row accepts the same id.
    QTest::newRow("reserved") << "com.New.shop" << false << true << OptProblem(IdentifierProblem::reservedWord);
    QTest::newRow("reserved ios only") << "com.New.shop" << true << false << OptProblem();
    // This id breaks two rules at once, and the iOS underscore has to be the one reported.
    QTest::newRow("underscore before reserved") << "com.new.my_app" << true << true
                                                << OptProblem(IdentifierProblem::iosUnderscore);
    QTest::newRow("trimmed") << " com.shop.app " << true << true << OptProblem();
  }
  void identifierProblems() {
    QFETCH(QString, id);
    QFETCH(bool, ios);
    QFETCH(bool, android);
    QFETCH(OptProblem, problem);
    QCOMPARE(identifierProblem(id, ios, android), problem);
  }

  void identifierParts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("part");
    QTest::newRow("accents") << "Café Crème!" << "app" << "cafecreme";
    // Some letters become two: œ gives oe and ß gives ss, while the space is dropped.
    QTest::newRow("ligatures") << "Œuvre Straße" << "app" << "oeuvrestrasse";
    // A part cannot start with a digit, so letters are put in front instead of the digit being
    // removed.
    QTest::newRow("digit first") << "3D Maze" << "app" << "app3dmaze";
    // The text is lowercased to class, a reserved word, and gets a suffix to stop being one.
    QTest::newRow("reserved") << "Class" << "app" << "classapp";
    QTest::newRow("empty") << "" << "app" << "app";
    QTest::newRow("punctuation") << "?!. -" << "app" << "app";
    QTest::newRow("other fallback") << "!!" << "monapp" << "monapp";
    // The part is cut at 40 characters, which leaves room for the others within the 150 of a whole
    // identifier.
    QTest::newRow("50 letters") << QString(50, u'b') << "app" << QString(40, u'b');
    // Arabic letters get no Latin spelling, so nothing is left of the text and the fallback is
    // used.
    QTest::newRow("arabic only") << "تطبيق" << "x" << "x";
  }
  void identifierParts() {
    QFETCH(QString, text);
    QFETCH(QString, fallback);
    QFETCH(QString, part);
    QCOMPARE(identifierPart(text, fallback), part);
  }

  void suggestions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<OptText>("email");
    QTest::addColumn<OptText>("person");
    QTest::addColumn<QString>("identifier");
    QTest::newRow("person") << "Café Crème!" << OptText() << OptText("Zoé") << "com.zoe.cafecreme";
    QTest::newRow("nobody") << "Café Crème!" << OptText() << OptText() << "com.monapp.cafecreme";
    QTest::newRow("reserved person") << "Café Crème!" << OptText() << OptText("Public") << "com.publicapp.cafecreme";
    // An address on its own domain wins over the person's name. The domain is lowercased and its
    // labels reversed: Shop.Example.fr becomes fr.example.shop.
    QTest::newRow("own domain") << "Café Crème!" << OptText("zoe@Shop.Example.fr") << OptText("Zoé")
                                << "fr.example.shop.cafecreme";
    QTest::newRow("free mail uses the person") << "Maze" << OptText("zoe.b@gmail.com") << OptText("Zoé")
                                               << "com.zoe.maze";
    // A person made of blanks counts as none, so the part before the @ is used, and zoe.b loses
    // its dot.
    QTest::newRow("free mail local part") << "Maze" << OptText("zoe.b@gmail.com") << OptText("  ")
                                          << "com.zoeb.maze";
    // With two @ the domain is not used, and the person part stops at the first one: a, not ab.
    QTest::newRow("two @") << "Maze" << OptText("a@b@c.fr") << OptText() << "com.a.maze";
    // The label 9 becomes x9, since a part starting with a digit would fail the format check in
    // suggestions().
    QTest::newRow("domain with digit label") << "Maze" << OptText("x@9.io") << OptText() << "io.x9.maze";
  }
  void suggestions() {
    QFETCH(QString, name);
    QFETCH(OptText, email);
    QFETCH(OptText, person);
    QFETCH(QString, identifier);
    QCOMPARE(suggestIdentifier(name, email, person), identifier);
    // Whatever the source, a suggestion must pass the wizard's own check with the iOS rule on, so
    // an underscore would fail here.
    QVERIFY(!identifierProblem(identifier, true));
  }

  void versions_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("valid");
    // Four digits in one number are accepted, as in 2024, and spaces around the version are
    // ignored.
    for (const char* ok : {"1", "1.0", "1.0.0", "2024.12.31", " 1.2 "}) QTest::newRow(ok) << ok << true;
    // Five digits in one number are too many. The last entry is 1.0 in Arabic digits, which is
    // refused: only 0 to 9 count.
    for (const char* bad : {"1.0.0.0", "12345", "1..0", "", "1.", "v1", "١.٠"}) QTest::newRow(bad) << bad << false;
  }
  void versions() {
    QFETCH(QString, version);
    QFETCH(bool, valid);
    QCOMPARE(isValidBuildVersion(version), valid);
    QCOMPARE(l10n().storeBuildVersionInvalid(), QStringLiteral("Use up to three numbers separated by dots, e.g. 1.0.0."));
  }

  void colors_data() {
    QTest::addColumn<QString>("color");
    QTest::addColumn<bool>("valid");
    QTest::newRow("upper") << "#3D4BFF" << true;
    QTest::newRow("lower") << "#3d4bff" << true;
    QTest::newRow("short") << "#3D4BF" << false;
    // Seven characters, the length of a good colour, so it is the missing # that gets it refused.
    QTest::newRow("no hash") << "3D4BFF0" << false;
    QTest::newRow("past f") << "#3D4BFG" << false;
    QTest::newRow("alpha") << "#3D4BFF00" << false;
  }
  void colors() {
    QFETCH(QString, color);
    QFETCH(bool, valid);
    QCOMPARE(isValidHexColor(color), valid);
  }

  void listingUrls_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << "" << true;
    // The address is optional, and blanks alone count as not filled in.
    QTest::newRow("blank") << "  " << true;
    QTest::newRow("https") << "https://shop.example/privacy" << true;
    QTest::newRow("http") << "http://shop.example" << true;
    // The scheme is accepted elsewhere in the table; the host is refused because it has no dot.
    QTest::newRow("localhost") << "http://localhost" << false;
    QTest::newRow("no scheme") << "shop.example" << false;
    QTest::newRow("ftp") << "ftp://shop.example" << false;
    // The host x.y has a dot, so only the scheme can be the reason for the refusal.
    QTest::newRow("javascript") << "javascript://x.y/%0aalert(1)" << false;
  }
  void listingUrls() {
    QFETCH(QString, url);
    QFETCH(bool, valid);
    QCOMPARE(isValidListingUrl(url), valid);
  }

  void lengthsCountWhatThePersonSees_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<OptText>("error");
    QTest::newRow("31 letters") << QString(31, u'a') << 30 << OptText("30 characters max.");
    QTest::newRow("30 letters") << QString(30, u'a') << 30 << OptText();
    // 30 flags: 120 code units, 30 characters to the eye.
    QString flags;
    for (int i = 0; i < 30; ++i) flags += QStringLiteral("🇫🇷");
    QTest::newRow("30 flags") << flags << 30 << OptText();
    QTest::newRow("31 flags") << flags + QStringLiteral("🇫🇷") << 30 << OptText("30 characters max.");
    QString combined;
    // Each e carries a separate combining accent: 160 code units, but 80 characters, which is
    // exactly the limit.
    for (int i = 0; i < 80; ++i) combined += QStringLiteral("e\u0301");
    QTest::newRow("80 with combining") << combined << 80 << OptText();
    // Blanks are not trimmed before counting, unlike in the identifier and version checks.
    QTest::newRow("blanks count") << QString(81, u' ') << 80 << OptText("80 characters max.");
  }
  void lengthsCountWhatThePersonSees() {
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(OptText, error);
    QCOMPARE(lengthError(l10n(), text, max), error);
  }

  void problemsHaveTheirMessages() {
    QCOMPARE(identifierProblemText(l10n(), IdentifierProblem::iosUnderscore),
             QStringLiteral("Apple doesn't allow “_” in the iOS identifier: use only letters, digits and dots."));
    QCOMPARE(identifierProblemText(l10n(), IdentifierProblem::tooLong), QStringLiteral("150 characters max."));
  }
};

QTEST_GUILESS_MAIN(TestAppWizardRules)
#include "tst_app_wizard_rules.moc"
