/*
 * Checks the rules that decide which paths the workspace accepts, without touching the disk. A
 * path is first split into segments or refused, then its segments are held against the ignored
 * folders and protected files. Further tables cover glob matching, the test for binary content,
 * containment of a real path in a root, and the mapping of system error codes to kinds and of
 * kinds to messages. Most tests are tables, where each row gives an input and the exact result or
 * refusal.
 */
#include <QTest>
#include <cerrno>

#include "workspace/workspace_sandbox.h"

using namespace tavro;
using Kind = WorkspaceErrorKind;

// QTest carries column values in a QVariant, so each enum used as a column type is declared as a
// metatype.
Q_DECLARE_METATYPE(tavro::WorkspaceErrorKind)
Q_DECLARE_METATYPE(tavro::PathRules)
Q_DECLARE_METATYPE(tavro::OsErrorTable)

namespace {
// Shares an int column with kinds cast to int, so it must differ from the value of every
// enumerator.
constexpr int kPasses = -1;
}

class TestWorkspaceSandbox : public QObject {
  Q_OBJECT

 private slots:
  void normalize_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("segments");
    QTest::addColumn<int>("refusal");  // a WorkspaceErrorKind, or kPasses
    // ok and no fill the same three columns, so each row below states only its input and what is
    // expected of it.
    const auto ok = [](const char* name, const QString& input, const QStringList& segments) {
      QTest::newRow(name) << input << segments << kPasses;
    };
    const auto no = [](const char* name, const QString& input, Kind kind) {
      QTest::newRow(name) << input << QStringList() << int(kind);
    };
    ok("backslashes", QStringLiteral("src\\app.ts"), {"src", "app.ts"});
    // Empty and "." pieces are dropped: "a//b/./" splits into a, nothing, b, "." and nothing,
    // which leaves a and b.
    ok("doubled and dot pieces", QStringLiteral("a//b/./"), {"a", "b"});
    ok("trimmed", QStringLiteral("  a.txt  "), {"a.txt"});
    // No segments at all means the root folder; the three inputs here reach it in different ways.
    ok("empty is the root", QString(), {});
    ok("dot is the root", QStringLiteral("."), {});
    ok("dots and separators", QStringLiteral("././/./"), {});
    // A tilde is refused only at the start of a path, as a home folder, or before a digit, as a
    // short name.
    ok("tilde inside a name", QStringLiteral("a~b"), {"a~b"});
    ok("hidden file", QStringLiteral(".gitignore"), {".gitignore"});
    // Near misses of device names: a longer word, two digits after COM, and a letter where LPT
    // needs a digit.
    ok("device-like but longer", QStringLiteral("console.txt/COM10/LPTX"), {"console.txt", "COM10", "LPTX"});
    // Refused and not resolved, although a/../b would still end inside the folder.
    no("parent in the middle", QStringLiteral("a/../b"), Kind::outside);
    no("parent first", QStringLiteral("../x"), Kind::outside);
    no("absolute", QStringLiteral("/etc/hosts"), Kind::outside);
    // Backslashes count as separators, so this is an absolute path like the one above.
    no("network path", QStringLiteral("\\\\server\\share\\f"), Kind::outside);
    no("home", QStringLiteral("~/x"), Kind::outside);
    no("home of another", QStringLiteral("~x"), Kind::outside);
    // One letter and a colon at the start is a drive, with or without a separator after it, and
    // leads outside. A colon further on, as in notes.txt:stream, makes the path invalid instead.
    no("drive with separator", QStringLiteral("C:\\Users"), Kind::outside);
    no("drive alone", QStringLiteral("c:"), Kind::outside);
    no("drive-relative", QStringLiteral("d:file"), Kind::outside);
    no("stream", QStringLiteral("notes.txt:stream"), Kind::invalidPath);
    // Windows drops dots and spaces at the end of a name, so "name." could open "name" and one
    // file would answer to two spellings. Spaces around the whole input are trimmed beforehand,
    // but those at the end of an inner folder are not.
    no("trailing dot", QStringLiteral("name."), Kind::invalidPath);
    no("three dots", QStringLiteral("a/..."), Kind::invalidPath);
    no("trailing space in a folder", QStringLiteral("folder /x"), Kind::invalidPath);
    // On Windows a short name can stand for a longer one, so checks that compare names would not
    // recognise an ignored folder behind it.
    no("short name", QStringLiteral("PROGRA~1/x"), Kind::invalidPath);
    no("short name deeper", QStringLiteral("x/a~1"), Kind::invalidPath);
    // Invisible characters would let two different names look alike in a message or a listing.
    no("zero-width space", QStringLiteral("a\u200Bb.txt"), Kind::invalidPath);
    no("byte-order mark", QStringLiteral("x/\uFEFFa"), Kind::invalidPath);
    no("tab", QStringLiteral("a\tb"), Kind::invalidPath);
    no("line break", QStringLiteral("a\nb"), Kind::invalidPath);
    // The length of 3 is given because fromUtf16 would otherwise stop at the NUL and pass only
    // "a".
    no("NUL", QString::fromUtf16(u"a\0b", 3), Kind::invalidPath);
    // Without a rules argument the function refuses device names as it does under
    // PathRules::windows. Case is ignored and only the part before the first dot counts, so
    // aux.tar.gz is read as aux.
    no("device name", QStringLiteral("CON"), Kind::invalidPath);
    no("device name with extension", QStringLiteral("src/con.txt"), Kind::invalidPath);
    no("device name lower case", QStringLiteral("nul"), Kind::invalidPath);
    no("serial port", QStringLiteral("COM1.log"), Kind::invalidPath);
    no("printer port", QStringLiteral("docs/Lpt9"), Kind::invalidPath);
    no("auxiliary with two extensions", QStringLiteral("aux.tar.gz"), Kind::invalidPath);
    no("printer", QStringLiteral("PRN.md"), Kind::invalidPath);
    // Windows also takes the superscript digits as port numbers, so COM with a superscript one is
    // COM1.
    no("superscript port", QStringLiteral("COM\u00B9.txt"), Kind::invalidPath);
  }
  void normalize() {
    QFETCH(QString, input);
    QFETCH(QStringList, segments);
    QFETCH(int, refusal);
    try {
      const WorkspacePath result = normalizeWorkspacePath(input);
      // Comes before the comparison of segments, so a row that expected a refusal fails here when
      // its path is accepted.
      QCOMPARE(refusal, kPasses);
      QCOMPARE(result, segments);
    } catch (const WorkspaceException& error) {
      QCOMPARE(int(error.kind()), refusal);
      QCOMPARE(error.path(), input);  // as passed, spaces included
    }
  }

  // In the table above, the only input with outer spaces is accepted, so this covers what a
  // refusal reports for one: trimming serves the check, not the message.
  void refusalCarriesTheInputUntrimmed() {
    try {
      normalizeWorkspacePath(QStringLiteral("  a.txt:x  "));
      QFAIL("accepted");
    } catch (const WorkspaceException& error) {
      QCOMPARE(error.kind(), Kind::invalidPath);
      QCOMPARE(error.path(), QStringLiteral("  a.txt:x  "));
    }
  }

  void access_data() {
    QTest::addColumn<QStringList>("segments");
    QTest::addColumn<bool>("isFile");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("path");
    const auto ok = [](const char* name, const QStringList& segments, bool isFile) {
      QTest::newRow(name) << segments << isFile << kPasses << QString();
    };
    const auto no = [](const char* name, const QStringList& segments, bool isFile, Kind kind, const QString& path) {
      QTest::newRow(name) << segments << isFile << int(kind) << path;
    };
    // Folder names are compared without regard to case.
    no("ignored in capitals", {"NODE_MODULES", "x.js"}, true, Kind::ignored, "NODE_MODULES/x.js");
    // The refusal names the full a/build/x.txt, not the a/build where the match was found.
    no("ignored deeper reports the whole path", {"a", "build", "x.txt"}, true, Kind::ignored, "a/build/x.txt");
    no("ignored lower-cased list entry", {"ios", "pods", "x"}, true, Kind::ignored, "ios/pods/x");
    // Only folders are ignored by name. With isFile set, the last segment is a file and is left
    // out of that check; without it, as in the next row, it counts as a folder.
    ok("a file named like an ignored folder", {"node_modules"}, true);
    no("the same as a directory", {"node_modules"}, false, Kind::ignored, "node_modules");
    // The root has no segments, so there is no name to hold against the lists, whichever way it is
    // asked for.
    ok("root as directory", {}, false);
    ok("root as file", {}, true);
    no("env in a folder", {"src", ".Env.local"}, true, Kind::protectedFile, "src/.Env.local");
    no("envrc", {".envrc"}, true, Kind::protectedFile, ".envrc");
    // The public half is refused along with the private key, since the match is on the name's
    // beginning.
    no("public half of a key", {"id_ed25519.pub"}, true, Kind::protectedFile, "id_ed25519.pub");
    no("rsa key", {"keys", "id_rsa"}, true, Kind::protectedFile, "keys/id_rsa");
    no("service account", {"Service_Account.json"}, true, Kind::protectedFile, "Service_Account.json");
    no("service account glued", {"my-serviceaccount-key.json"}, true, Kind::protectedFile,
       "my-serviceaccount-key.json");
    no("database", {"app.sqlite3"}, true, Kind::protectedFile, "app.sqlite3");
    no("keystore in capitals", {"release.P12"}, true, Kind::protectedFile, "release.P12");
    no("listed name", {"android", "key.properties"}, true, Kind::protectedFile, "android/key.properties");
    no("netrc on Windows", {"_netrc"}, true, Kind::protectedFile, "_netrc");
    no("credentials prefix", {"credentials.yml"}, true, Kind::protectedFile, "credentials.yml");
    no("secrets prefix", {"secrets.toml"}, true, Kind::protectedFile, "secrets.toml");
    // The next rows mark the edges of the protected names: the dot belongs to .env, a service
    // account counts only as .json, and credentials only at the start of a name.
    ok("env without the dot", {"env.txt"}, true);
    ok("service account not json", {"service-account.yaml"}, true);
    ok("credentials not first", {"my-credentials.txt"}, true);
    ok("protected names only count for files", {".env"}, false);
  }
  void access() {
    QFETCH(QStringList, segments);
    QFETCH(bool, isFile);
    QFETCH(int, refusal);
    QFETCH(QString, path);
    try {
      checkWorkspaceAccess(segments, isFile);
      QCOMPARE(refusal, kPasses);
    } catch (const WorkspaceException& error) {
      QCOMPARE(int(error.kind()), refusal);
      QCOMPARE(error.path(), path);
    }
  }

  void glob_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("matches");
    // Without a slash, the pattern is held against the last piece of the path alone, so *.ts finds
    // Main.TS in any folder.
    QTest::newRow("name pattern, any folder, any case") << "*.ts" << "src/app/Main.TS" << true;
    // With a slash, the pattern must match the whole path from the root, and a single star stops
    // at the next slash.
    QTest::newRow("one level") << "docs/*" << "docs/readme.md" << true;
    QTest::newRow("not two levels") << "docs/*" << "docs/a/b.md" << false;
    QTest::newRow("globstar, no folder") << "src/**/*.js" << "src/a.js" << true;
    QTest::newRow("globstar, deep") << "src/**/*.js" << "src/x/y/a.js" << true;
    QTest::newRow("globstar is anchored at the root") << "src/**/*.js" << "lib/src/a.js" << false;
    QTest::newRow("alternatives js") << "*.{js,ts}" << "a.js" << true;
    QTest::newRow("alternatives ts") << "*.{js,ts}" << "web/b.ts" << true;
    QTest::newRow("alternatives other") << "*.{js,ts}" << "c.tsx" << false;
    QTest::newRow("two stars alone") << "**" << "any/thing/x" << true;
    QTest::newRow("leading dot slash") << "./src/*.js" << "src/a.js" << true;
    QTest::newRow("backslash pattern") << "src\\*.js" << "src/a.js" << true;
    // A group left open ends with the pattern, so {a,b gives the alternatives a and b.
    QTest::newRow("unclosed group a") << "{a,b" << "a" << true;
    QTest::newRow("unclosed group b") << "{a,b" << "x/b" << true;
    QTest::newRow("unclosed group other") << "{a,b" << "c" << false;
    // Outside an open group, a closing brace and a comma are ordinary characters.
    QTest::newRow("lone closing brace") << "a}b" << "a}b" << true;
    QTest::newRow("comma outside a group") << "a,b" << "a,b" << true;
    QTest::newRow("brackets are literal") << "[ab].txt" << "[ab].txt" << true;
    QTest::newRow("no character classes") << "[ab].txt" << "a.txt" << false;
    QTest::newRow("pattern in capitals") << "SRC/*.JS" << "src/a.js" << true;
    QTest::newRow("question mark") << "a?c.md" << "abc.md" << true;
    QTest::newRow("question mark is one character") << "a?c.md" << "abbc.md" << false;
    QTest::newRow("regex characters are literal") << "(x)+.txt" << "(x)+.txt" << true;
    QTest::newRow("dot is literal") << "a.md" << "aXmd" << false;
    // The emoji takes two UTF-16 units in a QString, so turning the pattern into an expression
    // must not split the pair.
    QTest::newRow("characters beyond the basic plane") << "\U0001F600*.txt" << "\U0001F600 notes.txt" << true;
  }
  void glob() {
    QFETCH(QString, pattern);
    QFETCH(QString, path);
    QFETCH(bool, matches);
    const WorkspaceGlob glob(pattern);
    // An invalid QRegularExpression matches nothing, so without this check the rows that expect no
    // match would pass for the wrong reason.
    QVERIFY2(glob.expression().isValid(), qPrintable(glob.expression().errorString()));
    QCOMPARE(glob.matches(path), matches);
  }

  void globNameOnly() {
    QVERIFY(WorkspaceGlob(QStringLiteral("*.md")).nameOnly());
    // The backslash counts as a separator, so this pattern applies to whole paths.
    QVERIFY(!WorkspaceGlob(QStringLiteral("docs\\*.md")).nameOnly());
  }

  // Only the first 8000 bytes are examined: a NUL at index 7999 is the last that counts, and one
  // at 8000 is not seen. Empty content is text.
  void looksBinaryBoundary() {
    QVERIFY(!looksBinary(QByteArray()));
    QByteArray bytes(9000, 'a');
    bytes[7999] = '\0';
    QVERIFY(looksBinary(bytes));
    bytes[7999] = 'a';
    bytes[8000] = '\0';
    QVERIFY(!looksBinary(bytes));
    // The length is given because QByteArray("\0") alone would be empty and so count as text.
    QVERIFY(looksBinary(QByteArray("\0", 1)));
  }

  void containment_data() {
    QTest::addColumn<QString>("real");
    QTest::addColumn<QString>("root");
    QTest::addColumn<PathRules>("rules");
    QTest::addColumn<bool>("inside");
    QTest::newRow("the root itself") << "/home/me/w" << "/home/me/w" << PathRules::posix << true;
    QTest::newRow("below") << "/home/me/w/src/a" << "/home/me/w" << PathRules::posix << true;
    // A plain prefix test would accept /home/me/w2, so the root has to be followed by a separator
    // or by the end of the path.
    QTest::newRow("sibling with a longer name") << "/home/me/w2/a" << "/home/me/w" << PathRules::posix << false;
    QTest::newRow("parent") << "/home/me" << "/home/me/w" << PathRules::posix << false;
    QTest::newRow("case counts on POSIX") << "/Home/me/w/a" << "/home/me/w" << PathRules::posix << false;
    // This root already ends in a separator; adding another would give "//" and match nothing
    // below it.
    QTest::newRow("filesystem root") << "/etc/hosts" << "/" << PathRules::posix << true;
    QTest::newRow("Windows ignores ASCII case and separators")
        << "C:\\Users\\Me\\w\\a.txt" << "c:/users/me/w" << PathRules::windows << true;
    QTest::newRow("Windows sibling") << "C:\\Users\\Me\\w2" << "C:\\Users\\Me\\w" << PathRules::windows << false;
    // Only ASCII letters are folded, so É and é differ and the path counts as outside.
    QTest::newRow("Windows compares other letters exactly")
        << "C:\\\u00C9t\u00E9\\a" << "C:\\\u00E9t\u00E9" << PathRules::windows << false;
  }
  void containment() {
    QFETCH(QString, real);
    QFETCH(QString, root);
    QFETCH(PathRules, rules);
    QFETCH(bool, inside);
    QCOMPARE(isPathInside(real, root, rules), inside);
  }

  // The same number means different things in each table, so code and table go together: on Linux
  // EIO is 5, which is "access denied" on Windows.
  void errorTables_data() {
    QTest::addColumn<OsErrorTable>("table");
    QTest::addColumn<int>("code");
    QTest::addColumn<WorkspaceErrorKind>("kind");
    QTest::newRow("EPERM") << OsErrorTable::posix << EPERM << Kind::permission;
    QTest::newRow("EACCES") << OsErrorTable::posix << EACCES << Kind::permission;
    QTest::newRow("ENOENT") << OsErrorTable::posix << ENOENT << Kind::notFound;
    QTest::newRow("ENOTDIR") << OsErrorTable::posix << ENOTDIR << Kind::notDirectory;
    // On Linux, opening a link with O_NOFOLLOW fails with ELOOP, so this code means a link stands
    // where none may be followed.
    QTest::newRow("ELOOP: a link swapped in") << OsErrorTable::posix << ELOOP << Kind::outside;
    // Windows numbers read on Linux would call an I/O error a refusal.
    QTest::newRow("EIO is no refusal") << OsErrorTable::posix << EIO << Kind::io;
    // ESRCH is 3 on Linux, the number Windows uses for a path that was not found.
    QTest::newRow("ESRCH is no missing path") << OsErrorTable::posix << ESRCH << Kind::io;
    QTest::newRow("ENOSPC") << OsErrorTable::posix << ENOSPC << Kind::io;
    QTest::newRow("access denied") << OsErrorTable::windows << 5 << Kind::permission;
    QTest::newRow("file not found") << OsErrorTable::windows << 2 << Kind::notFound;
    QTest::newRow("path not found") << OsErrorTable::windows << 3 << Kind::notFound;
    // 13 is EACCES on Linux and the 1 below is EPERM, so the POSIX table would turn both into
    // permission errors.
    QTest::newRow("invalid data") << OsErrorTable::windows << 13 << Kind::io;
    QTest::newRow("invalid function") << OsErrorTable::windows << 1 << Kind::io;
  }
  void errorTables() {
    QFETCH(OsErrorTable, table);
    QFETCH(int, code);
    QFETCH(WorkspaceErrorKind, kind);
    QCOMPARE(mappedErrorKind(code, table), kind);
  }

  // The texts are compared to the letter. Those for a protected file, binary content, refused
  // permission and no open folder leave out the path a/b, although the exception carries it.
  void toolMessages_data() {
    QTest::addColumn<WorkspaceErrorKind>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("invalidPath") << Kind::invalidPath << "chemin invalide : a/b";
    QTest::newRow("outside") << Kind::outside << "chemin hors du dossier de travail : a/b";
    QTest::newRow("ignored") << Kind::ignored << "dossier ignoré : a/b";
    QTest::newRow("protected") << Kind::protectedFile << "fichier protégé : non lu";
    QTest::newRow("notFound") << Kind::notFound << "introuvable : a/b";
    QTest::newRow("notFile") << Kind::notFile << "ce n'est pas un fichier : a/b";
    QTest::newRow("notDirectory") << Kind::notDirectory << "ce n'est pas un dossier : a/b";
    QTest::newRow("binary") << Kind::binary << "fichier binaire";
    QTest::newRow("permission") << Kind::permission
                                << "accès au dossier refusé : demandez à la personne de rouvrir le dossier";
    QTest::newRow("unavailable") << Kind::unavailable << "aucun dossier de travail ouvert";
    // Uses U+2019, while the notFile and notDirectory texts above use the straight apostrophe;
    // exchanging them would fail the comparison.
    QTest::newRow("io, typographic apostrophe") << Kind::io << "erreur de lecture ou d\u2019écriture : a/b";
  }
  void toolMessages() {
    QFETCH(WorkspaceErrorKind, kind);
    QFETCH(QString, message);
    QCOMPARE(WorkspaceException(kind, QStringLiteral("a/b")).toolMessage(), message);
  }

  void textForm() {
    const WorkspaceException error(Kind::protectedFile, QStringLiteral(".env"));
    // The text says "protected" where the enumerator is protectedFile, because protected is a C++
    // keyword and cannot name one.
    QCOMPARE(error.toString(), QStringLiteral("WorkspaceException(WorkspaceErrorKind.protected, .env)"));
    // what() must give the same text in UTF-8, so code that only knows std::exception still sees
    // the kind and the path.
    QCOMPARE(QString::fromUtf8(error.what()), error.toString());
  }
};

QTEST_GUILESS_MAIN(TestWorkspaceSandbox)
#include "tst_workspace_sandbox.moc"
