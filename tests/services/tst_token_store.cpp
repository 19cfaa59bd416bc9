/*
 * Runs SecureTokenStore through a table of storage states and failures, checking both what it
 * answers and what it leaves behind. Each row fills an in-memory secure storage and a preference,
 * runs one step, then reads the token through the store. A second store over the same storage and
 * preferences, with the failures switched off, plays the next start of the app. The two reads
 * differ where a token was held for the run only or where storage could not be read.
 */
#include <QTest>

#include "util/preferences.h"
#include "support/api_test_support.h"
#include "support/memory_secure_storage.h"

using namespace tavro;
using test::finish;
using test::MemorySecureStorage;

namespace {
const QString kEntry = QStringLiteral("tavro.token");
const QString kLegacy = QStringLiteral("tavro.token.fallback");
// Stands for "absent" in the table, so that an empty string can still mean an entry that exists
// and is empty.
const QString kNone = QStringLiteral("<none>");

QString readOf(TokenStore& store) { return finish(store.read()).value->value_or(kNone); }
}  // namespace

class TestTokenStore : public QObject {
  Q_OBJECT

 private slots:
  // Each case: what secure storage and the legacy preference hold, how storage
  // fails, the step run, then what reads give and what is left behind.
  void edgeCases_data() {
    QTest::addColumn<QString>("entry");    // "<none>": no entry
    QTest::addColumn<QString>("legacy");   // "<none>": no preference
    QTest::addColumn<QString>("failing");  // "read", "write", "remove" or ""
    QTest::addColumn<QString>("step");     // "read", "write", "clear"
    QTest::addColumn<QString>("firstRead");
    QTest::addColumn<QString>("entryAfter");
    QTest::addColumn<bool>("legacyAfter");
    QTest::addColumn<QString>("afterRestart");

    QTest::newRow("entry") << "t1" << kNone << "" << "read" << "t1" << "t1" << false << "t1";
    QTest::newRow("empty entry counts as absent") << "" << kNone << "" << "read" << kNone << "" << false << kNone;
    QTest::newRow("legacy copy moved") << kNone << "old" << "" << "read" << "old" << "old" << false << "old";
    QTest::newRow("legacy copy beside entry removed") << "t1" << "old" << "" << "read" << "t1" << "t1" << false << "t1";
    QTest::newRow("empty legacy copy removed") << kNone << "" << "" << "read" << kNone << kNone << false << kNone;
    QTest::newRow("unreadable storage") << "t1" << kNone << "read" << "read" << kNone << "t1" << false << "t1";
    // The read takes "old" from the preference and removes it there although the entry cannot be
    // written, so the restarted store finds nothing.
    QTest::newRow("legacy copy with failing storage kept for the run")
        << kNone << "old" << "write" << "read" << "old" << kNone << false << kNone;
    QTest::newRow("write") << kNone << kNone << "" << "write" << "new" << "new" << false << "new";
    QTest::newRow("failing storage keeps the token for the run only")
        << kNone << kNone << "write" << "write" << "new" << kNone << false << kNone;
    QTest::newRow("clear") << "t1" << "old" << "" << "clear" << kNone << kNone << false << kNone;
    // The entry cannot be deleted, so "t1" is still read, now and after the restart; only the
    // legacy copy goes.
    QTest::newRow("clear removes the legacy copy when deletion fails")
        << "t1" << "old" << "remove" << "clear" << "t1" << "t1" << false << "t1";
  }

  void edgeCases() {
    QFETCH(QString, entry);
    QFETCH(QString, legacy);
    QFETCH(QString, failing);
    QFETCH(QString, step);
    QFETCH(QString, firstRead);
    QFETCH(QString, entryAfter);
    QFETCH(bool, legacyAfter);
    QFETCH(QString, afterRestart);
    auto state = std::make_shared<MemorySecureStorage::State>();
    if (entry != kNone) state->entries.insert(kEntry, entry);
    MemoryPreferences prefs;
    if (legacy != kNone) prefs.setString(kLegacy, legacy);
    state->failReads = failing == "read";
    state->failWrites = failing == "write";
    state->failRemoves = failing == "remove";
    {
      // The storage object dies with this block, but `state` is shared, so its entries reach the
      // second store.
      SecureTokenStore store(prefs, std::make_unique<MemorySecureStorage>(state));
      if (step == "write") QVERIFY(finish(store.write("new")).value);
      if (step == "clear") QVERIFY(finish(store.clear()).value);
      QCOMPARE(readOf(store), firstRead);
      QCOMPARE(state->entries.value(kEntry, kNone), entryAfter);
      QCOMPARE(prefs.contains(kLegacy), legacyAfter);
    }
    // With the failures off, the last read shows what was really kept: "unreadable storage" gives
    // "t1" again.
    state->failReads = state->failWrites = state->failRemoves = false;
    SecureTokenStore restarted(prefs, std::make_unique<MemorySecureStorage>(state));
    QCOMPARE(readOf(restarted), afterRestart);
    // The one write counted is the setup's own setString above.
    QCOMPARE(prefs.writeCount(kLegacy), legacy == kNone ? 0 : 1);  // never written by the store
  }
};

QTEST_GUILESS_MAIN(TestTokenStore)
#include "tst_token_store.moc"
