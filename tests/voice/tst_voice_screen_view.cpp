// The voice-mode screen as QML offscreen over scripted dictation: it shows
// the phase and its three controls, and Escape ends voice mode and closes it.

#include <QQuickItem>
#include <QTest>

#include "chat/chat_controller.h"
#include "demo/content_store.h"
#include "util/preferences.h"
#include "speech/fake_tts_engine.h"
#include "speech/tts_read_aloud.h"
#include "speech/scripted_recognizer.h"
#include "speech/speech_dictation.h"
#include "voice/voice_mode_screen_controller.h"
#include "support/manual_clock.h"
#include "support/screen_test.h"
#include "theme/theme_controller.h"

namespace {

// The popup opens as soon as its component completes, so dictation and read-aloud must exist
// before this view is constructed.
struct VoiceView : tavro::test::ScreenFixture {
  VoiceView()
      : ScreenFixture("VoiceModeScreen { chat: null; Component.onCompleted: open() }") {}
  // Looks the part up by object name below the window and gives null when there is none, so
  // callers check before use.
  QQuickItem* part(const QString& name) const { return window->findChild<QQuickItem*>(name); }
};

// A guest's voice mode over the demo service, not opened until asked, for pictures.
struct GuestVoiceView : tavro::test::ScreenFixture {
  // The setup callback removes the fake service's reply delay and signs the guest in. The popup
  // stays closed so that a test can set its chat before opening it.
  GuestVoiceView()
      : ScreenFixture("VoiceModeScreen { chat: null }", 420, 760, [](ScreenFixture& f) {
          f.svc.state().slot<tavro::fake::ContentStore>().replyDelayMs = 0;
          QVERIFY(f.run(f.session->continueAsGuestTask()));
        }) {}
};

}  // namespace

class TestVoiceScreenView : public tavro::test::ScreenTest {
  Q_OBJECT

 private slots:
  void showsThePhaseAndEndsOnEscape() {
    tavro::MemoryPreferences preferences;
    auto* recognizer = new tavro::test::ScriptedRecognizer;
    // Dictation takes ownership of the recognizer. The raw pointer is kept to read its cancel
    // count at the end, while dictation is still alive.
    tavro::SpeechDictation dictation(preferences, std::unique_ptr<tavro::test::ScriptedRecognizer>(recognizer));
    tavro::test::TtsScript tts;
    tavro::TtsReadAloud readAloud([&] { return std::make_unique<tavro::test::FakeTtsEngine>(tts); });
    VoiceView view;
    QTRY_VERIFY(view.shownPopup(QStringLiteral("mode-vocal-ecran")));
    QTRY_VERIFY(dictation.listening());
    QQuickItem* title = view.part(QStringLiteral("mode-vocal-etat"));
    QVERIFY(title);
    QTRY_COMPARE(title->property("text").toString(), l10n().dictationListening());
    for (const char* name : {"mode-vocal-micro", "mode-vocal-pause", "mode-vocal-terminer"}) {
      QQuickItem* control = view.part(QString::fromLatin1(name));
      QVERIFY2(control && control->isVisible(), name);
    }
    // The part is looked up again on every retry, and the null check comes first because it may
    // not exist yet.
    QTRY_VERIFY(view.part(QStringLiteral("micro-actif")) && view.part(QStringLiteral("micro-actif"))->isVisible());
    QTest::keyClick(view.window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!view.shownPopup(QStringLiteral("mode-vocal-ecran")));
    QVERIFY(!dictation.listening());
    // Escape must cancel the running recognition exactly once, even though it both ends voice mode
    // and closes the popup.
    QCOMPARE(recognizer->cancels, 1);
  }

  // Under TAVRO_SCREENSHOT_DIR: voice mode listening with words heard,
  // speaking the reply and paused, in English and Arabic, in the theme that
  // TAVRO_SCREENSHOT_THEME names.
  void screenshots() {
    using namespace std::chrono_literals;
    const QString theme = qEnvironmentVariable("TAVRO_SCREENSHOT_THEME", QStringLiteral("light"));
    // The path is asked for once with English as a probe. An empty result skips the test before
    // any theme, language or window is touched.
    if (tavro::test::screenshotPath(QStringLiteral("voice-mode"), theme, QStringLiteral("en")).isEmpty())
      QSKIP("TAVRO_SCREENSHOT_DIR is not set");
    tavro::ThemeController::instance()->setMode(theme);
    // Each language gets its own clock, dictation, view and chat, so no phase or heard words carry
    // over from the English pictures to the Arabic ones.
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
      app_->locale.select(language);
      tavro::test::ManualClock clock;
      tavro::MemoryPreferences preferences;
      auto* recognizer = new tavro::test::ScriptedRecognizer;
      tavro::SpeechDictation dictation(preferences, std::unique_ptr<tavro::test::ScriptedRecognizer>(recognizer));
      dictation.setAvailableForTest(true);
      tavro::test::TtsScript tts;
      tavro::TtsReadAloud readAloud([&] { return std::make_unique<tavro::test::FakeTtsEngine>(tts); });
      GuestVoiceView view;
      // The chat needs the view's api and preferences, so it is declared after the view and would
      // be destroyed before it. That is why the window is reset by hand at the end of the loop.
      tavro::ChatController chat(*view.api, nullptr, true, view.prefs);
      QObject* popup = view.window->findChild<QObject*>(QStringLiteral("mode-vocal-ecran"));
      QVERIFY(popup);
      // Set before open(), so voice mode starts with a chat to send to.
      popup->setProperty("chat", QVariant::fromValue(&chat));
      QMetaObject::invokeMethod(popup, "open");
      auto* state = popup->findChild<tavro::VoiceModeScreenController*>();
      QVERIFY(state);
      // Waits in real time, since the manual clock doesn't drive qWait. A failed save is recorded
      // as a test failure but returns only from this lambda, so the remaining phases are still
      // shot.
      const auto shoot = [&](const char* phase) {
        const QString path = tavro::test::screenshotPath(QStringLiteral("voice-mode-") + QLatin1String(phase), theme, language);
        QTest::qWait(300);  // the pulse and the popup settle
        QVERIFY(view.window->grabWindow().save(path));
      };
      QTRY_COMPARE(state->phase(), int(tavro::VoicePhase::listening));
      recognizer->say(language == QLatin1String("ar") ? QStringLiteral("كيف سيكون الطقس في لشبونة غدًا؟")
                                                      : QStringLiteral("What will the weather be like in Lisbon tomorrow?"));
      shoot("listening");
      clock.advance(1600ms);
      clock.advance(350ms);
      // The comma expression moves the manual clock 100 ms on every retry and then tests the
      // phase. Waiting alone would not advance that clock, so anything timed by it would never
      // come due. The extra parentheses keep the macro from reading the comma as an argument
      // separator.
      QTRY_VERIFY((clock.advance(100ms), state->phase() == int(tavro::VoicePhase::speaking)));
      shoot("speaking");
      // Pause is pressed while the reply is being spoken, so the last picture shows a pause out of
      // speaking, not out of listening.
      QVERIFY(view.click(QStringLiteral("mode-vocal-pause")));
      QTRY_COMPARE(state->phase(), int(tavro::VoicePhase::paused));
      shoot("paused");
      view.window.reset();  // before the chat it binds to
    }
    // The loop ends with Arabic selected, so English is put back.
    app_->locale.select(QStringLiteral("en"));
  }
};

QTEST_MAIN(TestVoiceScreenView)
#include "tst_voice_screen_view.moc"
