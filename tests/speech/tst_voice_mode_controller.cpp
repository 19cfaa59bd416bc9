// Voice mode's state machine on a manual clock, over scripted dictation, a
// fake speech engine and a scripted conversation: closing utterances, quick
// and silent runs, following and speaking the reply, mute, pause and end.

#include <QSignalSpy>
#include <QTest>

#include "util/preferences.h"
#include "speech/fake_tts_engine.h"
#include "speech/fake_voice_conversation.h"
#include "speech/tts_read_aloud.h"
#include "speech/scripted_recognizer.h"
#include "speech/speech_dictation.h"
#include "speech/voice_mode_controller.h"
#include "support/manual_clock.h"

using namespace std::chrono_literals;
using tavro::VoiceError;
using tavro::VoiceModeController;
using tavro::VoicePhase;
using tavro::test::FakeVoiceConversation;

namespace {

// Runs the voice-mode state machine without a microphone, a voice or real waiting. Words enter
// through the scripted recogniser, pass through the dictation to the controller, and leave as
// messages recorded by the fake conversation. The reply comes back when a test grows it, and its
// finished parts go through the read-aloud service to a fake engine that records what it was told
// to speak. Timeouts move when a test advances the manual clock, whereas coroutine steps need the
// event loop, which is why many checks retry instead of comparing once. Tests therefore wait for
// listening before they say anything.
struct VoiceRig {
  tavro::test::ManualClock clock;
  tavro::MemoryPreferences preferences;
  tavro::test::ScriptedRecognizer* recognizer = new tavro::test::ScriptedRecognizer;
  tavro::SpeechDictation dictation{preferences, std::unique_ptr<tavro::test::ScriptedRecognizer>(recognizer)};
  tavro::test::TtsScript tts;
  // Null until the read-aloud service first calls the factory below, so a test may use it once
  // something has been spoken.
  tavro::test::FakeTtsEngine* engine = nullptr;
  tavro::TtsReadAloud readAloud{[this] {
    auto made = std::make_unique<tavro::test::FakeTtsEngine>(tts);
    // The service receives ownership with the returned pointer; this raw copy lets tests finish an
    // utterance by hand.
    engine = made.get();
    return made;
  }};
  FakeVoiceConversation conversation;
  // Declared last because it points to the conversation, dictation and read-aloud above: it is
  // built after them and destroyed before them.
  VoiceModeController voice{&conversation, &dictation, QStringLiteral("en"),
                            tavro::VoiceNotes{"[code]", "[table]", "[more]"}, &readAloud};

  VoiceRig() { dictation.setAvailableForTest(true); }
  // Each listen call records its locale, so the length of that list is the number of recognition
  // runs so far.
  int runs() const { return int(recognizer->listenedWith.size()); }
  /// Says `words`, waits out the silence and the settle: the utterance is sent.
  void utter(const QString& words) {
    // The words have to come before the clock moves, since the silence is counted from the last
    // change in what was heard.
    recognizer->say(words);
    clock.advance(1600ms);
    clock.advance(350ms);
  }
};

}  // namespace

class TestVoiceModeController : public QObject {
  Q_OBJECT

 private slots:
  void silenceClosesTheUtterance() {
    VoiceRig rig;
    rig.voice.start();
    QTRY_COMPARE(rig.voice.phase(), VoicePhase::listening);
    QVERIFY(rig.voice.micLive());
    rig.recognizer->say(QStringLiteral("hello"));
    rig.clock.advance(1000ms);
    rig.recognizer->say(QStringLiteral(" hello "));  // white space only: no restart
    QVERIFY(rig.voice.canSendNow());
    // The repeated words did not restart the count, so 1000 + 599 = 1599 ms have passed and the
    // next millisecond reaches the limit of 1600.
    rig.clock.advance(599ms);
    QCOMPARE(rig.voice.phase(), VoicePhase::listening);
    rig.clock.advance(1ms);
    QCOMPARE(rig.voice.phase(), VoicePhase::sending);
    QCOMPARE(rig.recognizer->stops, 1);
    rig.recognizer->say(QStringLiteral("hello world"), true);  // the final result after the stop
    // After the stop the controller waits 350 ms for a final result. That is why the longer "hello
    // world" is sent and not the "hello" heard before.
    rig.clock.advance(349ms);
    QVERIFY(rig.conversation.sent.isEmpty());
    rig.clock.advance(1ms);
    QCOMPARE(rig.conversation.sent, QStringList{"hello world"});
    QCOMPARE(rig.voice.phase(), VoicePhase::thinking);
    QCOMPARE(rig.voice.heard(), QStringLiteral("hello world"));
  }

  void aRunEndingWithWordsSendsAtOnce() {
    VoiceRig rig;
    rig.voice.start();
    QTRY_COMPARE(rig.voice.phase(), VoicePhase::listening);
    rig.recognizer->say(QStringLiteral("short"));
    rig.recognizer->setStatus(QStringLiteral("done"));
    // The clock is never advanced here: when the recogniser ends the run itself, there is no
    // silence or settle time to wait out.
    QCOMPARE(rig.conversation.sent, QStringList{"short"});
  }

  void threeQuickEmptyRunsEndVoiceMode() {
    VoiceRig rig;
    rig.voice.start();
    QTRY_COMPARE(rig.runs(), 1);
    rig.recognizer->setStatus(QStringLiteral("done"));
    // The first quick empty run is followed by a pause of 800 ms, the second by 1200 ms, and the
    // third ends voice mode instead of restarting.
    rig.clock.advance(799ms);
    QCOMPARE(rig.runs(), 1);
    rig.clock.advance(1ms);
    QCOMPARE(rig.runs(), 2);
    rig.recognizer->setStatus(QStringLiteral("done"));
    rig.clock.advance(1199ms);
    QCOMPARE(rig.runs(), 2);
    rig.clock.advance(1ms);
    QCOMPARE(rig.runs(), 3);
    rig.recognizer->setStatus(QStringLiteral("done"));
    QCOMPARE(rig.voice.phase(), VoicePhase::ended);
    QCOMPARE(rig.voice.error(), VoiceError::speechFailed);
    QVERIFY(rig.conversation.closed);
  }

  void aLongerRunResetsTheQuickCount() {
    VoiceRig rig;
    rig.voice.start();
    QTRY_COMPARE(rig.runs(), 1);
    for (int i = 0; i < 2; ++i) {
      rig.recognizer->setStatus(QStringLiteral("done"));
      // Long enough for both pauses. After the first run the restart comes at 800 ms, so the
      // second run lasts 400 ms and still counts as quick; its own pause then takes the full 1200
      // ms.
      rig.clock.advance(1200ms);
    }
    QCOMPARE(rig.runs(), 3);
    rig.clock.advance(1000ms);  // this run is not quick
    rig.recognizer->setStatus(QStringLiteral("done"));
    // A normal restart takes 400 ms. Had the count not been reset, this third empty run would have
    // ended voice mode.
    rig.clock.advance(399ms);
    QCOMPARE(rig.runs(), 3);
    rig.clock.advance(1ms);
    QCOMPARE(rig.runs(), 4);
    QCOMPARE(rig.voice.phase(), VoicePhase::listening);
  }

  void silenceAcrossRestartsPauses() {
    VoiceRig rig;
    rig.voice.start();
    QTRY_COMPARE(rig.voice.phase(), VoicePhase::listening);
    int elapsed = 0;
    // Each turn is a run of 1500 ms and a restart pause of 400 ms. The loop stops after 23 turns,
    // at 43700 ms, just before the next turn would pass 45000.
    while (elapsed + 1900 < 45000) {
      rig.clock.advance(1500ms);
      rig.recognizer->setStatus(QStringLiteral("done"));
      rig.clock.advance(400ms);
      elapsed += 1900;
    }
    QVERIFY(rig.runs() > 20);
    // Advances 1299 ms, to one millisecond before the limit. The silence is thus counted from the
    // first run on, across all the restarts.
    rig.clock.advance(std::chrono::milliseconds(45000 - elapsed - 1));
    QCOMPARE(rig.voice.phase(), VoicePhase::listening);
    rig.clock.advance(1ms);
    QCOMPARE(rig.voice.phase(), VoicePhase::paused);
    QVERIFY(rig.voice.pausedForSilence());
    QVERIFY(!rig.dictation.listening());
    rig.voice.resume();
    QTRY_COMPARE(rig.voice.phase(), VoicePhase::listening);
    QVERIFY(!rig.voice.pausedForSilence());
  }

  void theReplyIsSpokenThenListeningResumes() {
    VoiceRig rig;
    rig.voice.start();
    QTRY_COMPARE(rig.voice.phase(), VoicePhase::listening);
    rig.utter(QStringLiteral("tell me"));
    QCOMPARE(rig.voice.phase(), VoicePhase::thinking);
    QVERIFY(!rig.dictation.listening());
    // The reply is still growing, so the finished sentence is spoken and "Second" is held back
    // until its sentence is complete.
    rig.conversation.grow(QStringLiteral("First part. Second"));
    QTRY_COMPARE(rig.tts.spoken, QStringList{"First part."});
    QCOMPARE(rig.voice.phase(), VoicePhase::speaking);
    QCOMPARE(rig.readAloud.speakingKey(), QStringLiteral("voice-mode-0"));
    rig.conversation.grow(QStringLiteral("First part. Second part."), true);
    rig.engine->finishUtterance();
    // The second part waits for the engine to finish the first. Each part gets its own key,
    // numbered from 0.
    QTRY_COMPARE(rig.tts.spoken, (QStringList{"First part.", "Second part."}));
    QCOMPARE(rig.readAloud.speakingKey(), QStringLiteral("voice-mode-1"));
    QCOMPARE(rig.voice.replyText(), QStringLiteral("First part. Second part."));
    const int runs = rig.runs();
    rig.engine->finishUtterance();
    // After the last part the microphone stays closed for 300 ms before a new run begins.
    rig.clock.advance(299ms);
    QCOMPARE(rig.runs(), runs);
    rig.clock.advance(1ms);
    QTRY_COMPARE(rig.runs(), runs + 1);
    QCOMPARE(rig.voice.phase(), VoicePhase::listening);
  }

  void sendAndReplyErrorsEndVoiceMode_data() {
    QTest::addColumn<bool>("atSend");
    QTest::addColumn<int>("error");
    QTest::newRow("limit at send") << true << int(VoiceError::limit);
    QTest::newRow("too long at send") << true << int(VoiceError::tooLong);
    QTest::newRow("cut reply") << false << int(VoiceError::network);
    QTest::newRow("failed reply") << false << int(VoiceError::failed);
  }
  void sendAndReplyErrorsEndVoiceMode() {
    QFETCH(bool, atSend);
    QFETCH(int, error);
    VoiceRig rig;
    // The answer must be set before the utterance is sent, because the conversation returns it
    // from the send itself.
    if (atSend) rig.conversation.answer = tavro::VoiceSendOutcome::failure(VoiceError(error));
    rig.voice.start();
    QTRY_COMPARE(rig.voice.phase(), VoicePhase::listening);
    rig.utter(QStringLiteral("question"));
    // Here the send succeeds and the error arrives with the end of the reply.
    if (!atSend) rig.conversation.grow(QStringLiteral("Part"), true, VoiceError(error));
    // Compared without retrying: voice mode must already have ended when the failing call returns,
    // without speaking the partial reply first.
    QCOMPARE(rig.voice.phase(), VoicePhase::ended);
    QCOMPARE(rig.voice.errorCode(), error);
  }

  void mutingWhileSpeakingTakesEffectAfterTheReply() {
    VoiceRig rig;
    rig.voice.start();
    QTRY_COMPARE(rig.voice.phase(), VoicePhase::listening);
    rig.utter(QStringLiteral("go"));
    rig.conversation.grow(QStringLiteral("All done."), true);
    QTRY_COMPARE(rig.voice.phase(), VoicePhase::speaking);
    rig.voice.toggleMic();
    // Muting does not cut off the voice; it is remembered and applied where listening would
    // otherwise resume.
    QCOMPARE(rig.voice.phase(), VoicePhase::speaking);
    rig.engine->finishUtterance();
    QTRY_COMPARE(rig.voice.phase(), VoicePhase::muted);
    const int runs = rig.runs();
    // Well past the 300 ms after which an unmuted microphone would have reopened.
    rig.clock.advance(1000ms);
    QCOMPARE(rig.runs(), runs);
    rig.voice.toggleMic();
    QTRY_COMPARE(rig.runs(), runs + 1);
  }

  void interruptStopsAnUnfinishedReply() {
    VoiceRig rig;
    rig.voice.start();
    QTRY_COMPARE(rig.voice.phase(), VoicePhase::listening);
    rig.utter(QStringLiteral("go"));
    rig.conversation.grow(QStringLiteral("Being written. Still"));
    QTRY_COMPARE(rig.voice.phase(), VoicePhase::speaking);
    rig.voice.interrupt();
    // The reply was not yet done, so interrupting stops its writing as well as the voice.
    QCOMPARE(rig.conversation.stops, 1);
    QVERIFY(rig.readAloud.speakingKey().isEmpty());
    QTRY_COMPARE(rig.voice.phase(), VoicePhase::listening);
  }

  void endIsFinalAndDisposeIsSilent() {
    VoiceRig rig;
    rig.voice.start();
    QTRY_COMPARE(rig.voice.phase(), VoicePhase::listening);
    rig.voice.end();
    QCOMPARE(rig.voice.phase(), VoicePhase::ended);
    // An error code of -1 means that voice mode ended without an error.
    QCOMPARE(rig.voice.errorCode(), -1);
    QVERIFY(!rig.dictation.listening());
    // The spy is attached after the first end, so it counts what the later calls cause: nothing,
    // as an ended session cannot be resumed or ended again.
    QSignalSpy changed(&rig.voice, &VoiceModeController::voiceChanged);
    rig.voice.end();
    rig.voice.resume();
    rig.voice.toggleMic();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(rig.voice.phase(), VoicePhase::ended);

    VoiceRig other;
    other.voice.start();
    QTRY_COMPARE(other.voice.phase(), VoicePhase::listening);
    QSignalSpy quiet(&other.voice, &VoiceModeController::voiceChanged);
    // Disposing closes the conversation as an end would, but without a change signal.
    other.voice.dispose();
    QCOMPARE(quiet.count(), 0);
    QVERIFY(other.conversation.closed);
  }

  void deniedMicrophoneEndsAtStart() {
    VoiceRig rig;
    rig.recognizer->init = tavro::test::ScriptedRecognizer::Init::refused;
    rig.voice.start();
    QTRY_COMPARE(rig.voice.phase(), VoicePhase::ended);
    // A microphone refused at initialisation has its own error, distinct from the speechFailed of
    // repeated empty runs.
    QCOMPARE(rig.voice.error(), VoiceError::micDenied);
  }
};

QTEST_GUILESS_MAIN(TestVoiceModeController)
#include "tst_voice_mode_controller.moc"
