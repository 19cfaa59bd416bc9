// The spoken reply queue: which parts of a growing reply are spoken, when,
// the notes said in place of code and tables, and the speech budget.

#include <QTest>

#include "speech/voice_speech_queue.h"

using tavro::VoiceNotes;
using tavro::VoiceSpeechQueue;

namespace {

// Feeds a growing reply to the speech queue and checks which pieces come out, and after which
// step. The helper passes the whole text so far at each step, marks the last step as done and
// takes at most one piece after each, so the expected lists also show when something became
// speakable. The three notes are short bracketed words, easy to tell from prose. Other cases call
// the queue directly to look at its position and its budget.
VoiceNotes queueNotes() { return {QStringLiteral("[code]"), QStringLiteral("[table]"), QStringLiteral("[more]")}; }

// Feeds the reply in the given steps (the last one done) and collects what
// is taken after each.
QStringList spokenFrom(const QStringList& steps) {
  VoiceSpeechQueue queue(queueNotes());
  QStringList spoken;
  QString text;
  for (int i = 0; i < steps.size(); ++i) {
    text += steps[i];
    // The queue expects the full reply so far, not the new part, and keeps track itself of what
    // was already taken.
    queue.update(text, i == steps.size() - 1);
    if (auto piece = queue.take()) spoken.append(*piece);
  }
  return spoken;
}

}  // namespace

class TestVoiceSpeechQueue : public QObject {
  Q_OBJECT

 private slots:
  void spoken_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("spoken");
    QTest::newRow("unfinished sentence waits") << QStringList{"First one. Second", " ends."}
                                               << QStringList{"First one.", "Second ends."};
    // The dot in 2.5 does not make the first step speakable, so the whole sentence comes out as
    // one piece after the second.
    QTest::newRow("decimal ends no sentence") << QStringList{"It costs 2.5 euros", " today."}
                                              << QStringList{"It costs 2.5 euros today."};
    QTest::newRow("capital abbreviation") << QStringList{"Made in the U.S. by", " us."} << QStringList{"Made in the U.S. by us."};
    // The first code block gets the note where it stood; the second is skipped silently.
    QTest::newRow("code note once, in place")
        << QStringList{"Intro.\n\n```js\na\n```\n\nMiddle.\n\n```\nb\n```\n\nEnd."}
        << QStringList{"Intro.\n\n[code]\n\nMiddle.\n\nEnd."};
    // A block whose fence line begins with this word is left out without a note, whatever its
    // letter case or the words after it.
    QTest::newRow("suggestions block has no note") << QStringList{"Hi.\n\n```Suggestions json\n[1]\n```\n\nBye."}
                                                   << QStringList{"Hi.\n\nBye."};
    // The note already comes after the first step, before the rule row has arrived. The rows that
    // follow add neither text nor a second note.
    QTest::newRow("table noted, never read") << QStringList{"Look:\n| a | b |\n", "|---|---|\n| 1 | 2 |\n\nAfter."}
                                             << QStringList{"Look:\n\n[table]", "After."};
    QTest::newRow("unclosed code swallows the rest") << QStringList{"Hi.\n\n```\ncode\n\nNot spoken."}
                                                     << QStringList{"Hi.\n\n[code]"};
    // Two backticks at the end of the text may be the start of a fence, so they are held back and
    // not spoken as prose.
    QTest::newRow("code fence line still open") << QStringList{"Hi.\n\n``", "`py\nx\n```\n\nBye."}
                                                << QStringList{"Hi.", "[code]\n\nBye."};
  }
  void spoken() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, spoken);
    QCOMPARE(spokenFrom(steps), spoken);
  }

  void takeWithNothingPendingIsNone() {
    VoiceSpeechQueue queue(queueNotes());
    QVERIFY(!queue.take());
    queue.update(QStringLiteral("Half a sent"), false);
    QVERIFY(!queue.take());
  }

  void budgetStopsAtTheLastSentenceEnd() {
    VoiceSpeechQueue queue(queueNotes());
    const QString sentence = QStringLiteral("This sentence has exactly forty chars. ");  // 39 + space
    QString reply;
    while (reply.size() < 3000) reply += sentence;
    queue.update(reply, false);
    const QString spoken = queue.take().value_or(QString());
    QVERIFY(queue.stopped());
    QVERIFY(spoken.endsWith(QStringLiteral(".\n\n[more]")));
    // The 8 characters removed are the two line breaks and the six of "[more]".
    const QString prose = spoken.left(spoken.size() - 8);
    QVERIFY(prose.size() <= VoiceSpeechQueue::kBudget);
    // Together with the line above, this shows that the cut is at the last possible sentence end:
    // one more sentence would have gone over the budget.
    QVERIFY(prose.size() > VoiceSpeechQueue::kBudget - sentence.size());
    // Once stopped, the queue stays silent even when more text comes and the reply is done.
    queue.update(reply + QStringLiteral("More words.\n\nAnd more."), true);
    QVERIFY(!queue.take());
  }

  void shrinkingReplyMovesThePositionBack() {
    VoiceSpeechQueue queue(queueNotes());
    queue.update(QStringLiteral("One. Two. Three"), false);
    // "One. Two." is 9 characters long; "Three" has no end yet and lies beyond the position.
    QCOMPARE(queue.position(), 9);
    // The shorter text ends at 4, and a position left at 9 would point past its end.
    queue.update(QStringLiteral("One."), false);
    QCOMPARE(queue.position(), 4);
  }

  void eachUpdateScansFromThePosition() {
    // A long reply in small deltas: everything is spoken once, in order.
    QStringList steps;
    for (int i = 0; i < 100; ++i) {
      const QString s = QStringLiteral("Line %1 ends here. ").arg(i);
      // Each sentence arrives in two pieces cut after 7 characters, which gives 200 steps for 100
      // sentences.
      steps.append(s.left(7));
      steps.append(s.mid(7));
    }
    const QStringList spoken = spokenFrom(steps);
    // A lost sentence would make the count smaller than 100 and a repeated one would make it
    // larger.
    QCOMPARE(spoken.join(QLatin1Char(' ')).count(QStringLiteral("ends here.")), 100);
  }
};

QTEST_GUILESS_MAIN(TestVoiceSpeechQueue)
#include "tst_voice_speech_queue.moc"
