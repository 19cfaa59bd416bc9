// The voice-mode screen as QML offscreen over scripted dictation: it shows
// the phase and its three controls, and Escape ends voice mode and closes it.

#include <QQuickItem>
#include <QTest>

#include "main/preferences.h"
#include "speech/fake_tts_engine.h"
#include "speech/read_aloud.h"
#include "speech/scripted_recognizer.h"
#include "speech/speech_dictation.h"
#include "support/screen_test.h"

namespace {

// Opens the real voice-mode screen offscreen and checks it from the outside, finding its parts by
// object name. The screen opens itself once loaded and starts dictation, so the services are
// created before the view. Its text and controls are then read, and an Escape key press must both
// close the popup and end the dictation.
struct VoiceView : tavro::test::ScreenFixture {
  VoiceView()
      : ScreenFixture("VoiceModeScreen { chat: null; Component.onCompleted: open() }") {}
  QQuickItem* part(const QString& name) const { return window->findChild<QQuickItem*>(name); }
};

}  // namespace

class TestVoiceScreenView : public tavro::test::ScreenTest {
  Q_OBJECT

 private slots:
  void showsThePhaseAndEndsOnEscape() {
    tavro::MemoryPreferences preferences;
    // The dictation owns the recogniser; the raw pointer stays for reading the cancel count at the
    // end.
    auto* recognizer = new tavro::test::ScriptedRecognizer;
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
    // Looked up again on each try, since the item may not exist yet; the first half guards the
    // second against null.
    QTRY_VERIFY(view.part(QStringLiteral("micro-actif")) && view.part(QStringLiteral("micro-actif"))->isVisible());
    QTest::keyClick(view.window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!view.shownPopup(QStringLiteral("mode-vocal-ecran")));
    QVERIFY(!dictation.listening());
    // Escape cancels the run instead of stopping it, so a late result is not wanted.
    QCOMPARE(recognizer->cancels, 1);
  }
};

QTEST_MAIN(TestVoiceScreenView)
#include "tst_voice_screen_view.moc"
