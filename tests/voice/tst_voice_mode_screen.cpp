// The voice-mode screen's state over a guest session on the fake service:
// the words of each phase, one close with the error's text, and a sign-out
// that ends voice mode with nothing more sent.

#include <QSignalSpy>
#include <QTest>

#include "chat/chat_controller.h"
#include "speech/fake_tts_engine.h"
#include "speech/tts_read_aloud.h"
#include "speech/scripted_recognizer.h"
#include "speech/speech_dictation.h"
#include "voice/voice_mode_entry_controller.h"
#include "voice/voice_mode_screen_controller.h"
#include "support/manual_clock.h"
#include "support/screen_fixture.h"

using namespace std::chrono_literals;
using tavro::VoiceModeScreenController;
using tavro::VoicePhase;

namespace {

// Members are destroyed in reverse order, so tts outlives readAloud, whose engine factory reads it
// through the captured this. That capture also ties the factory to this rig's address, so the rig
// must stay where it was built.
struct VoiceScreenRig {
  tavro::test::SessionFixture session;
  std::unique_ptr<tavro::ChatController> chat;
  // Ownership passes to dictation in the constructor. This raw pointer remains only for scripting
  // what is heard and is valid as long as dictation lives.
  tavro::test::ScriptedRecognizer* recognizer = new tavro::test::ScriptedRecognizer;
  std::unique_ptr<tavro::SpeechDictation> dictation;
  tavro::test::TtsScript tts;
  tavro::TtsReadAloud readAloud{[this] { return std::make_unique<tavro::test::FakeTtsEngine>(tts); }};

  VoiceScreenRig() {
    // The guest session comes first because the chat is built on this session's api and
    // preferences.
    QVERIFY(session.run(session.session->continueAsGuestTask()));
    chat = std::make_unique<tavro::ChatController>(*session.api, nullptr, true, session.prefs);
    dictation = std::make_unique<tavro::SpeechDictation>(session.prefs,
                                                         std::unique_ptr<tavro::test::ScriptedRecognizer>(recognizer));
    dictation->setAvailableForTest(true);
  }
  // The chat goes first. Reverse member order alone would destroy readAloud, tts and dictation
  // before it.
  ~VoiceScreenRig() { chat.reset(); }
};

}  // namespace

class TestVoiceModeScreen : public QObject {
  Q_OBJECT
  std::unique_ptr<tavro::test::AppContext> context_;

 private slots:
  void initTestCase() { context_ = std::make_unique<tavro::test::AppContext>(); }
  void cleanupTestCase() { context_.reset(); }

  void voiceModeIsOfferedOnlyWithDictation() {
    VoiceScreenRig rig;
    // The entry is given no dictation, yet must follow the rig's: it is created once, and its
    // answer has to change when availability is switched off afterwards.
    tavro::VoiceModeEntryController entry;
    QVERIFY(entry.available());
    rig.dictation->setAvailableForTest(false);
    QVERIFY(!entry.available());
  }

  void speechFailureClosesOnceWithItsText() {
    // Declared before the rig and the screen, so the clock is destroyed after both.
    tavro::test::ManualClock clock;
    VoiceScreenRig rig;
    VoiceModeScreenController screen;
    screen.setChat(rig.chat.get());
    screen.setSession(rig.session.session.get());
    QSignalSpy closes(&screen, &VoiceModeScreenController::closeRequested);
    QCOMPARE(screen.title(), context_->l10n().voiceStarting());
    QVERIFY(screen.showPrivacy());
    screen.begin();
    QTRY_COMPARE(screen.phase(), int(VoicePhase::listening));
    QCOMPARE(screen.title(), context_->l10n().dictationListening());
    QVERIFY(screen.actionLabel().isEmpty());
    // Three recognition runs end without a word. Each step moves the manual clock by 1200 ms, 3.6
    // s in total, far below the 45 s that the silence test needs, so the end comes from the
    // failing runs and not from the silence pause.
    for (int run = 0; run < 3; ++run) {
      rig.recognizer->setStatus(QStringLiteral("done"));
      clock.advance(1200ms);
    }
    QCOMPARE(screen.phase(), int(VoicePhase::ended));
    QCOMPARE(closes.count(), 1);
    QCOMPARE(closes.at(0).at(0).toString(),
             QStringLiteral("Speech recognition stopped, so voice mode has ended. Please try again in a moment."));
    // Ending again after voice mode has already ended must not ask for a second close.
    screen.end();
    QCOMPARE(closes.count(), 1);
  }

  void pausedForSilenceIsWordedApart() {
    tavro::test::ManualClock clock;
    VoiceScreenRig rig;
    VoiceModeScreenController screen;
    screen.setChat(rig.chat.get());
    screen.begin();
    QTRY_COMPARE(screen.phase(), int(VoicePhase::listening));
    // Silence pauses voice mode instead of ending it: the phase becomes paused, with a title of
    // its own and a resume label, and a tap returns to listening.
    clock.advance(45s);
    QCOMPARE(screen.phase(), int(VoicePhase::paused));
    QCOMPARE(screen.title(), QStringLiteral("Nothing heard for a while, so voice mode is paused."));
    QCOMPARE(screen.actionLabel(), context_->l10n().voiceResume());
    screen.tap();
    QTRY_COMPARE(screen.phase(), int(VoicePhase::listening));
    // Hiding the screen gives the plain paused title, so the silence wording from the earlier
    // pause must not linger.
    screen.hidden();
    QCOMPARE(screen.title(), context_->l10n().voicePaused());
  }

  void signingOutEndsVoiceModeAndSendsNothing() {
    tavro::test::ManualClock clock;
    VoiceScreenRig rig;
    VoiceModeScreenController screen;
    screen.setChat(rig.chat.get());
    screen.setSession(rig.session.session.get());
    QSignalSpy closes(&screen, &VoiceModeScreenController::closeRequested);
    screen.begin();
    QTRY_COMPARE(screen.phase(), int(VoicePhase::listening));
    // The clock is not advanced between these words and the sign-out, so the utterance is heard
    // but not yet sent when the session ends.
    rig.recognizer->say(QStringLiteral("are you there"));
    QVERIFY(rig.session.run(rig.session.session->logout()));
    QCOMPARE(screen.phase(), int(VoicePhase::ended));
    QCOMPARE(closes.count(), 1);
    // Signing out closes with no error text, unlike a speech failure, which passes its message
    // along.
    QCOMPARE(closes.at(0).at(0).toString(), QString());
    QVERIFY(!rig.dictation->listening());
    // Gives any send still waiting on the clock time to fire. The screenshots test moves on from
    // spoken words with steps of 1600 ms and 350 ms, so 5 s is ample.
    clock.advance(5s);
    QVERIFY(rig.chat->openMessages().isEmpty());
  }
};

QTEST_MAIN(TestVoiceModeScreen)
#include "tst_voice_mode_screen.moc"
