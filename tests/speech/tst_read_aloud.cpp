// Read-aloud over a fake engine: one key at a time, chunk after chunk,
// language candidates, and the generation rule between overlapping calls.

#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorotask.h>

#include "speech/fake_tts_engine.h"
#include "speech/tts_read_aloud.h"

using tavro::TtsReadAloud;
using tavro::test::FakeTtsEngine;
using tavro::test::TtsScript;

namespace {

// Member order matters. The engine keeps a reference to the script and is owned by readAloud, so
// the script is declared first and destroyed last. The engine pointer is borrowed, and stays null
// until readAloud first asks for an engine.
struct ReadAloudRig {
  TtsScript script;
  FakeTtsEngine* engine = nullptr;
  TtsReadAloud readAloud{[this] {
    auto made = std::make_unique<FakeTtsEngine>(script);
    // The address is taken before ownership leaves with the return; afterwards this pointer is the
    // test's one way to end or break an utterance.
    engine = made.get();
    return made;
  }};
};

}  // namespace

class TestReadAloud : public QObject {
  Q_OBJECT

 private slots:
  void nothingSpeakableNotifiesNobody() {
    ReadAloudRig rig;
    QSignalSpy changed(&rig.readAloud, &TtsReadAloud::changed);
    // The text is nothing but a code block, which leaves nothing to say. The call ends before the
    // engine is even made, so no listener sees a key come and go.
    QCoro::waitFor(rig.readAloud.speak(QStringLiteral("k"), QStringLiteral("```\ncode\n```"), QStringLiteral("en")));
    QCOMPARE(changed.count(), 0);
    QVERIFY(rig.readAloud.speakingKey().isEmpty());
    QCOMPARE(rig.script.made, 0);
  }

  void speaksChunksInTurnThenFallsSilent() {
    ReadAloudRig rig;
    // Only the third English candidate is accepted, so the choice has to pass over en-US and en-CA
    // before it settles.
    rig.script.accepted = {QStringLiteral("en-GB")};
    QSignalSpy changed(&rig.readAloud, &TtsReadAloud::changed);
    QCoro::waitFor(rig.readAloud.speak(QStringLiteral("m1"), QStringLiteral("One.\n\nTwo."), QStringLiteral("en")));
    QCOMPARE(rig.readAloud.speakingKey(), QStringLiteral("m1"));
    QVERIFY(rig.readAloud.isSpeaking(QStringLiteral("m1")));
    QCOMPARE(rig.script.languagesTried, (QStringList{"en-US", "en-CA", "en-GB"}));
    // The awaited call ends once the first chunk is handed over, not when the whole text has been
    // spoken. The second chunk waits for the engine to report the end of the first.
    QCOMPARE(rig.script.spoken, QStringList{"One."});
    rig.engine->finishUtterance();
    QTRY_COMPARE(rig.script.spoken, (QStringList{"One.", "Two."}));
    QCOMPARE(rig.readAloud.speakingKey(), QStringLiteral("m1"));
    rig.engine->finishUtterance();
    QVERIFY(rig.readAloud.speakingKey().isEmpty());
    // One change for the key being set and one for it being cleared; moving from "One." to "Two."
    // is not announced.
    QCOMPARE(changed.count(), 2);
    // A late end of an utterance changes nothing.
    rig.engine->finishUtterance();
    QCOMPARE(changed.count(), 2);
    // The same language is not tried again.
    QCoro::waitFor(rig.readAloud.speak(QStringLiteral("m2"), QStringLiteral("Three."), QStringLiteral("en")));
    QCOMPARE(rig.script.languagesTried.size(), 3);
  }

  void germanTriesItsCandidatesAndSpeaksWhenAllRefused() {
    ReadAloudRig rig;
    QCoro::waitFor(rig.readAloud.speak(QStringLiteral("k"), QStringLiteral("Hallo."), QStringLiteral("de")));
    // No tag is accepted in this script, so both candidates are refused. The text is spoken all
    // the same: a refused language is not a failure.
    QCOMPARE(rig.script.languagesTried, (QStringList{"de-DE", "de"}));
    QCOMPARE(rig.script.spoken, QStringList{"Hallo."});
  }

  void secondSpeakDuringLanguageChoiceWins() {
    ReadAloudRig rig;
    rig.script.holdLanguage = true;
    // The task is kept and not awaited, as it is suspended inside the choice of fr-CA and would
    // block the test. The fake holds just the first choice, so the German call can run to its end
    // meanwhile.
    auto first = rig.readAloud.speak(QStringLiteral("a"), QStringLiteral("First."), QStringLiteral("fr"));
    QVERIFY(rig.script.gate.has_value());
    QCoro::waitFor(rig.readAloud.speak(QStringLiteral("b"), QStringLiteral("Second."), QStringLiteral("de")));
    // This merely wakes the first call. The fake answers from its accepted tags, which are empty,
    // so fr-CA is refused and the first call would go on to another candidate if it did not notice
    // that it had been overtaken.
    rig.script.gate->setValue(false);
    QCoro::waitFor(std::move(first));
    QCOMPARE(rig.readAloud.speakingKey(), QStringLiteral("b"));
    QCOMPARE(rig.script.spoken, QStringList{"Second."});
    // The stale choice tries no further French voice over the German one.
    QCOMPARE(rig.script.languagesTried, (QStringList{"fr-CA", "de-DE", "de"}));
  }

  void stopWhileSilentNeverTouchesTheEngine() {
    ReadAloudRig rig;
    QSignalSpy changed(&rig.readAloud, &TtsReadAloud::changed);
    QCoro::waitFor(rig.readAloud.stop());
    QCOMPARE(rig.script.made, 0);
    QCoro::waitFor(rig.readAloud.speak(QStringLiteral("k"), QStringLiteral("Hi."), QStringLiteral("en")));
    rig.engine->finishUtterance();
    // Speaking may itself stop the engine, so the count is noted here and the later stop is
    // measured against it.
    const int stops = rig.script.stops;
    QCoro::waitFor(rig.readAloud.stop());
    QCOMPARE(rig.script.stops, stops);
    // Both changes belong to "Hi.", its start and its end; the two stops made in silence add none.
    QCOMPARE(changed.count(), 2);
  }

  void toggleStopsTheKeyOrSwitchesToAnother() {
    ReadAloudRig rig;
    QCoro::waitFor(rig.readAloud.toggle(QStringLiteral("a"), QStringLiteral("A."), QStringLiteral("en")));
    QCOMPARE(rig.readAloud.speakingKey(), QStringLiteral("a"));
    QCoro::waitFor(rig.readAloud.toggle(QStringLiteral("b"), QStringLiteral("B."), QStringLiteral("en")));
    QCOMPARE(rig.readAloud.speakingKey(), QStringLiteral("b"));
    // Starting from silence cost no stop, so this one comes from cutting off "a" to make way for
    // "b".
    QCOMPARE(rig.script.stops, 1);
    QCoro::waitFor(rig.readAloud.toggle(QStringLiteral("b"), QStringLiteral("B."), QStringLiteral("en")));
    QVERIFY(rig.readAloud.speakingKey().isEmpty());
    QCOMPARE(rig.script.stops, 2);
  }

  void failuresReturnToSilence() {
    ReadAloudRig rig;
    QSignalSpy failed(&rig.readAloud, &TtsReadAloud::failed);
    rig.script.failSpeak = true;
    // The fake throws from speak, yet the wait returns normally: the exception is turned into the
    // failed signal and does not reach the caller.
    QCoro::waitFor(rig.readAloud.speak(QStringLiteral("k"), QStringLiteral("Hi."), QStringLiteral("en")));
    QVERIFY(rig.readAloud.speakingKey().isEmpty());
    // An engine that cannot start is reported under the key asked for.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("k"));
    rig.script.failSpeak = false;
    QCoro::waitFor(rig.readAloud.speak(QStringLiteral("k"), QStringLiteral("Hi."), QStringLiteral("en")));
    rig.engine->interrupt();
    QVERIFY(rig.readAloud.speakingKey().isEmpty());
    // Cut off after it started is no failure to report.
    QCOMPARE(failed.count(), 1);
    // The engine breaking down while it speaks (the audio output went) is one.
    QCoro::waitFor(rig.readAloud.speak(QStringLiteral("m"), QStringLiteral("Hi."), QStringLiteral("en")));
    // Speech starts again after an earlier failure and an interruption, so neither leaves the
    // reader unusable.
    QCOMPARE(rig.readAloud.speakingKey(), QStringLiteral("m"));
    rig.engine->breakDown();
    QVERIFY(rig.readAloud.speakingKey().isEmpty());
    QCOMPARE(failed.count(), 2);
    QCOMPARE(failed.at(1).at(0).toString(), QStringLiteral("m"));
  }
};

QTEST_GUILESS_MAIN(TestReadAloud)
#include "tst_read_aloud.moc"
