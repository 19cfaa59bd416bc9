// Voice mode's bridge over a chat state on the fake service: utterances go
// as typed messages with the guest's limits, the reply is found by its key,
// and nothing goes through a chat state that was disposed or a closed bridge.

#include <QTest>

#include "chat/chat_testing.h"
#include "chat/composer_state.h"
#include "chat/guest_limits_controller.h"
#include "chat/reply_session_controller.h"
#include "voice/chat_voice_conversation.h"

using tavro::ChatVoiceConversation;
using tavro::VoiceError;
using tavro::VoiceSendOutcome;
using tavro::test::ChatFixture;

namespace {

// Both the limit the fake service reports and the utterance lengths in the test rows come from
// this value, so the boundary moves with it: 40 letters pass, 41 are refused.
constexpr int kMaxChars = 40;

// The usage is handed over in the fixture's setup callback, ahead of the init() that each test
// runs, so a guest chat knows its character limit before the first send.
ChatFixture limitedChat(bool guest) {
  return ChatFixture(guest, [](ChatFixture& f) {
    f.setUsage({{"window", {{"percent", 10}}}, {"week", {{"percent", 5}}}, {"limits", {{"message_max_chars", kMaxChars}}}});
  });
}

}  // namespace

class TestChatVoiceConversation : public QObject {
  Q_OBJECT

 private slots:
  void guestLengthLimit_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("sent");
    QTest::newRow("exactly the limit") << kMaxChars << QString() << true;
    QTest::newRow("one more, blank composer") << kMaxChars + 1 << QString() << false;
    QTest::newRow("one more, typed text stays") << kMaxChars + 1 << QStringLiteral("mine") << false;
  }
  void guestLengthLimit() {
    QFETCH(int, length);
    QFETCH(QString, typed);
    QFETCH(bool, sent);
    ChatFixture f = limitedChat(true);
    QVERIFY(tavro::test::finish(f.chat->init()).done);
    QCOMPARE(f.chat->guestLimits()->messageCharacterLimit(), qint64(kMaxChars));
    f.chat->composer()->setText(typed);
    ChatVoiceConversation bridge(f.chat.get());
    const QString utterance(length, QLatin1Char('a'));
    // Counted after init() and just before the send, so the refused rows compare against posts
    // already made, not against zero.
    const size_t posts = f.requests("POST", "/api/conversations");
    // The blanks at both ends make the 40-letter utterance 42 characters long. That row passes
    // only if the text is trimmed before it is measured.
    const VoiceSendOutcome outcome = QCoro::waitFor(bridge.send(QLatin1Char(' ') + utterance + QLatin1Char(' ')));
    if (sent) {
      // The key must be checked first, since reply() below dereferences it and a failed QVERIFY
      // leaves the test here.
      QVERIFY(outcome.replyKey);
      QVERIFY(!outcome.error);
      QVERIFY(f.idle());
      const auto reply = bridge.reply(*outcome.replyKey);
      QVERIFY(reply);
      QVERIFY(reply->done);
      QVERIFY(!reply->error);
      QVERIFY(!reply->text.isEmpty());
      QCOMPARE(f.chat->composer()->text(), typed);
    } else {
      QCOMPARE(outcome.error, VoiceError::tooLong);
      // A refused utterance isn't lost: a blank composer receives it, trimmed to its 41 letters.
      // Text already typed wins, so "mine" stays and the utterance is not appended.
      QCOMPARE(f.chat->composer()->text(), typed.isEmpty() ? utterance : typed);
      QCOMPARE(f.requests("POST", "/api/conversations"), posts);
      QVERIFY(f.chat->openMessages().isEmpty());
    }
  }

  // Three refusals share one post count taken after init(): a closed bridge, blank speech and a
  // disposed chat. The final comparison therefore covers all of them.
  void nothingGoesThroughAClosedBridgeOrADisposedChat() {
    ChatFixture f = limitedChat(false);
    QVERIFY(tavro::test::finish(f.chat->init()).done);
    const size_t posts = f.requests("POST", "/api/conversations");
    {
      ChatVoiceConversation bridge(f.chat.get());
      bridge.close();
      QCOMPARE(QCoro::waitFor(bridge.send(QStringLiteral("hello"))).error, VoiceError::failed);
    }
    // A second, open bridge on the same chat, so the failures that follow come from the blank text
    // and the disposal, not from close().
    ChatVoiceConversation bridge(f.chat.get());
    QCOMPARE(QCoro::waitFor(bridge.send(QStringLiteral("   "))).error, VoiceError::failed);
    f.chat->dispose();
    QCOMPARE(QCoro::waitFor(bridge.send(QStringLiteral("hello"))).error, VoiceError::failed);
    QVERIFY(!bridge.reply(QStringLiteral("local-a1")));
    QCOMPARE(f.requests("POST", "/api/conversations"), posts);
  }

  void aStoppedReplyIsDoneWithoutError() {
    ChatFixture f = limitedChat(false);
    QVERIFY(tavro::test::finish(f.chat->init()).done);
    ChatVoiceConversation bridge(f.chat.get());
    const VoiceSendOutcome outcome = QCoro::waitFor(bridge.send(QStringLiteral("hello")));
    QVERIFY(outcome.replyKey);
    // Stopped before the test waits for idle, so the reply is still looked up by the key that
    // send() gave, and a stop must read as finished, not as failed.
    bridge.stopReply();
    QVERIFY(f.idle());
    const auto reply = bridge.reply(*outcome.replyKey);
    QVERIFY(reply);
    QVERIFY(reply->done);
    QVERIFY(!reply->error);
  }
};

QTEST_MAIN(TestChatVoiceConversation)
#include "tst_chat_voice_conversation.moc"
