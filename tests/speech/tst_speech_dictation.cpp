// Dictation over a scripted recogniser: outcomes of a start, the block
// record, the words callback across stop and cancel, and the locale choice.

#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorotask.h>

#include "util/preferences.h"
#include "speech/scripted_recognizer.h"
#include "speech/null_recognizer.h"
#include "speech/speech_dictation.h"

using tavro::DictationOutcome;
using tavro::MemoryPreferences;
using tavro::SpeechDictation;
using tavro::test::ScriptedRecognizer;

namespace {

// Drives dictation through a recogniser that the tests script, so outcomes, status changes and
// results arrive exactly when a test asks for them. The rig hands the recogniser to the dictation
// object, which owns it, and keeps a raw pointer to steer it and read its counters. Words said by
// the recogniser travel through the dictation to the callback given at start, which collects them
// in the rig. Most cases start a run, end it in some way, then say more words to see whether that
// callback is still connected. The locale choice is a free function and is tested apart from the
// rig.
struct DictationRig {
  MemoryPreferences preferences;
  ScriptedRecognizer* recognizer = new ScriptedRecognizer;
  SpeechDictation dictation{preferences, std::unique_ptr<ScriptedRecognizer>(recognizer)};
  QStringList heard;
  DictationOutcome start(const QString& language = QStringLiteral("en")) {
    // The start is a coroutine, and waitFor runs the event loop until it has finished, so tests
    // can compare its outcome directly.
    return QCoro::waitFor(dictation.start(language, [this](const QString& words) { heard.append(words); }));
  }
};

QList<QLocale> locales(std::initializer_list<const char*> names) {
  QList<QLocale> out;
  for (const char* name : names) out.append(QLocale(QString::fromLatin1(name)));
  return out;
}

}  // namespace

class TestSpeechDictation : public QObject {
  Q_OBJECT

 private slots:
  // The enum values travel through the table as int and are cast back or compared as int in the
  // test.
  void refusedStartsAreRecorded_data() {
    QTest::addColumn<int>("init");
    QTest::addColumn<int>("outcome");
    QTest::newRow("refused") << int(ScriptedRecognizer::Init::refused) << int(DictationOutcome::denied);
    QTest::newRow("platform error") << int(ScriptedRecognizer::Init::platformError) << int(DictationOutcome::unavailable);
  }
  void refusedStartsAreRecorded() {
    QFETCH(int, init);
    QFETCH(int, outcome);
    DictationRig rig;
    // Availability is forced on first, so that finding it off after the start proves the refused
    // start cleared it.
    rig.dictation.setAvailableForTest(true);
    rig.recognizer->init = ScriptedRecognizer::Init(init);
    QCOMPARE(int(rig.start()), outcome);
    // A refusal and a platform error leave the same record, although their outcomes differ.
    QCOMPARE(rig.preferences.getString(QString::fromLatin1(tavro::kDictationBlockedKey)), QStringLiteral("true"));
    QVERIFY(!rig.dictation.available());
    QVERIFY(!rig.dictation.listening());
    // Not initialised: a later start asks the recogniser again.
    rig.recognizer->init = ScriptedRecognizer::Init::ready;
    QCOMPARE(rig.start(), DictationOutcome::listening);
    // One call for the refused start and one for the start that worked: the block record does not
    // keep a new start from asking.
    QCOMPARE(rig.recognizer->initCalls, 2);
  }

  void theDefaultRecognizerIsNeverAvailable() {
    MemoryPreferences preferences;
    SpeechDictation dictation(preferences, std::make_unique<tavro::NullRecognizer>());
    dictation.probe();
    QVERIFY(!dictation.available());
    // Even after a probe, a start over the null recogniser ends as denied and not as an exception
    // or a hang.
    QCOMPARE(QCoro::waitFor(dictation.start(QStringLiteral("en"), [](const QString&) {})), DictationOutcome::denied);
  }

  void wordsReachTheCallbackUntilTheRunEnds() {
    DictationRig rig;
    QSignalSpy listening(&rig.dictation, &SpeechDictation::listeningChanged);
    QCOMPARE(rig.start(), DictationOutcome::listening);
    QVERIFY(rig.dictation.listening());
    // A second start keeps the first caller's callback.
    QStringList other;
    QCOMPARE(QCoro::waitFor(rig.dictation.start(QStringLiteral("en"), [&](const QString& w) { other.append(w); })),
             DictationOutcome::listening);
    rig.recognizer->say(QStringLiteral("hello"));
    QCoro::waitFor(rig.dictation.stop());
    QVERIFY(!rig.dictation.listening());
    // The final result belongs to the stopped run and is still delivered. It also closes the run,
    // so the next words, though final too, reach nobody.
    rig.recognizer->say(QStringLiteral("hello there"), true);
    rig.recognizer->say(QStringLiteral("late"), true);
    QCOMPARE(rig.heard, (QStringList{"hello", "hello there"}));
    QVERIFY(other.isEmpty());
    // One change when listening began and one at the stop; the second start in between must not
    // signal again.
    QCOMPARE(listening.count(), 2);
  }

  void cancelDropsLateResults() {
    DictationRig rig;
    QCOMPARE(rig.start(), DictationOutcome::listening);
    // Unlike a stop, a cancel lets go of the callback at once, so even a final result that comes
    // later is dropped.
    rig.dictation.cancel();
    QCOMPARE(rig.recognizer->cancels, 1);
    rig.recognizer->say(QStringLiteral("late words"), true);
    QVERIFY(rig.heard.isEmpty());
    QVERIFY(!rig.dictation.listening());
  }

  void runEnds_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("keepsCallback");
    // The first two names in this table double as the status strings sent to the recogniser, so
    // they must keep this spelling.
    QTest::newRow("status done") << "done" << true;
    QTest::newRow("status notListening") << "notListening" << true;
    QTest::newRow("temporary error") << "temporary" << true;
    // A permanent error is the one ending here that drops the callback; after the others, a late
    // result still gets through.
    QTest::newRow("permanent error") << "permanent" << false;
  }
  void runEnds() {
    QFETCH(QString, how);
    QFETCH(bool, keepsCallback);
    DictationRig rig;
    QCOMPARE(rig.start(), DictationOutcome::listening);
    if (how == QLatin1String("temporary")) rig.recognizer->fail(false);
    else if (how == QLatin1String("permanent")) rig.recognizer->fail(true);
    else rig.recognizer->setStatus(how);
    QVERIFY(!rig.dictation.listening());
    // Listening is already off at this point, so these words show whether the callback outlived
    // the run.
    rig.recognizer->say(QStringLiteral("after"));
    QCOMPARE(rig.heard.size(), keepsCallback ? 1 : 0);
  }

  void failedListenKeepsNoCallback() {
    DictationRig rig;
    rig.recognizer->failListen = true;
    // The recogniser initialises but the listen call fails, which gives an outcome of its own,
    // apart from denied and unavailable.
    QCOMPARE(rig.start(), DictationOutcome::failed);
    QVERIFY(!rig.dictation.listening());
    rig.recognizer->say(QStringLiteral("x"));
    QVERIFY(rig.heard.isEmpty());
  }

  void listensWithThePickedLocale() {
    DictationRig rig;
    rig.recognizer->localeIds = {QStringLiteral("en_GB")};
    // The system locale is French while English is asked for, so it must not influence the choice;
    // the one English id on offer is used.
    rig.dictation.setSystemLocales(locales({"fr_FR"}));
    QCOMPARE(rig.start(), DictationOutcome::listening);
    QCOMPARE(rig.recognizer->listenedWith, QStringList{"en_GB"});
  }

  void pickLocale_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("system");
    QTest::addColumn<QString>("picked");
    // A system locale of the wanted language decides: fr_FR wins although fr_CA comes first in the
    // offered ids. The en_CA entry plays no part for French.
    QTest::newRow("system country first") << "fr" << QStringList{"fr_CA", "fr_FR"} << QStringList{"fr_FR", "en_CA"}
                                          << "fr_FR";
    QTest::newRow("default order") << "fr" << QStringList{"fr_CA", "fr_FR"} << QStringList{"en_CA"} << "fr_CA";
    QTest::newRow("british only") << "en" << QStringList{"en_GB"} << QStringList{"fr_FR"} << "en_GB";
    // With no French id on offer the result is a built-in default, written with a hyphen instead
    // of an underscore.
    QTest::newRow("nothing matches") << "fr" << QStringList{"de_DE"} << QStringList{} << "fr-CA";
    // The exact id "de" is preferred to de-LU, although de-LU is listed earlier.
    QTest::newRow("bare language") << "de" << QStringList{"de-LU", "de"} << QStringList{} << "de";
    QTest::newRow("any of the language") << "de" << QStringList{"en-US", "de-LU"} << QStringList{} << "de-LU";
    // Without offered ids or a built-in default, the language code itself is returned.
    QTest::newRow("no defaults") << "it" << QStringList{} << QStringList{} << "it";
  }
  void pickLocale() {
    QFETCH(QString, language);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, system);
    QFETCH(QString, picked);
    QList<QLocale> systemLocales;
    for (const QString& name : system) systemLocales.append(QLocale(name));
    QCOMPARE(tavro::pickSpeechLocale(language, ids, systemLocales), picked);
  }
};

QTEST_GUILESS_MAIN(TestSpeechDictation)
#include "tst_speech_dictation.moc"
