#include <QTest>

#include "models/chat_message.h"

using tavro::AgentActivity;
using tavro::ChatMessage;
using tavro::ToolActivity;
using tavro::ToolStatus;
using tavro::WebSource;

Q_DECLARE_METATYPE(tavro::ChatMessage)

namespace {

QDateTime at(int second) { return QDateTime(QDate(2024, 5, 1), QTime(10, 0, second % 60), Qt::UTC); }

// One streamed event, applied both through the fold operations and through
// `copyWith` with the list functions, which are the reference.
struct Event {
  int kind;
  int n;

  ChatMessage fold(const ChatMessage& m) const {
    switch (kind) {
      case 0:
        return m.withContentDelta(delta());
      case 1:
        return m.withToolEvent(tool());
      case 2:
        return m.withSources(sources());
      default:
        return m.withAgentEvent(agent(), at(n));
    }
  }
  ChatMessage copy(const ChatMessage& m) const {
    switch (kind) {
      case 0:
        return m.copyWith({.content = m.content() + delta()});
      case 1:
        return m.copyWith({.tools = tavro::withToolEvent(m.tools(), tool())});
      case 2:
        return m.copyWith({.sources = tavro::mergeSources(m.sources() + sources())});
      default:
        return m.copyWith({.agents = tavro::withAgentEvent(m.agents(), agent(), at(n))});
    }
  }

  QString delta() const { return n % 7 == 0 ? QString() : QStringLiteral("mot%1 ").arg(n); }
  ToolActivity tool() const {
    // Names repeat and statuses alternate, so that running calls are both
    // continued and followed by other calls; some events have no name.
    const QString name = n % 11 == 0 ? QString() : QStringLiteral("tool%1").arg(n % 3);
    return ToolActivity({.name = name,
                         .status = n % 2 ? ToolStatus::running : ToolStatus::done,
                         .label = n % 4 ? QStringLiteral("l%1").arg(n) : QString(),
                         .code = n % 5 ? std::nullopt : std::optional<QString>("e")});
  }
  QList<WebSource> sources() const {
    return {WebSource(QStringLiteral("https://s%1").arg(n % 9)), WebSource(n % 3 ? QString() : QStringLiteral("https://x")),
            WebSource(QStringLiteral("https://s%1").arg(n % 5), QStringLiteral("t%1").arg(n))};
  }
  AgentActivity agent() const {
    return AgentActivity({.index = n % 4,
                          .name = n % 13 == 0 ? QString() : QStringLiteral("a"),
                          .steps = n,
                          .seenAt = n % 3 ? std::nullopt : std::optional(at(30 + n))});
  }
};

QList<Event> script(int length) {
  QList<Event> events;
  for (int n = 0; n < length; ++n) events.append(Event{(n * 7 + n / 5) % 4, n});
  return events;
}

void compareParts(const ChatMessage& got, const ChatMessage& want) {
  QCOMPARE(got.content(), want.content());
  QCOMPARE(got.contentView(), QStringView(want.content()));
  QCOMPARE(got.tools(), want.tools());
  QCOMPARE(got.sources(), want.sources());
  QCOMPARE(got.agents(), want.agents());
  QVERIFY(got == want);
}

}  // namespace

class TestMessageFold : public QObject {
  Q_OBJECT

 private slots:
  void foldMatchesCopies_data() {
    QTest::addColumn<ChatMessage>("start");
    QTest::newRow("fresh placeholder")
        << ChatMessage({.id = "local-a1", .role = "assistant", .content = "", .status = "streaming"});
    // Given lists the folds must read as the list functions do: a running
    // last tool, repeated and empty addresses, agents out of order with a
    // repeated index and first-seen times.
    QTest::newRow("given parts") << ChatMessage(
        {.id = "local-a2",
         .content = "déjà là ",
         .status = "streaming",
         .sources = {WebSource("https://s1"), WebSource(""), WebSource("https://s1", "again")},
         .tools = {ToolActivity({.name = "tool1", .status = ToolStatus::done}), ToolActivity({.name = "tool2"})},
         .agents = {AgentActivity({.index = 2, .name = "b", .seenAt = at(5)}), AgentActivity({.index = 0, .name = "a"}),
                    AgentActivity({.index = 2, .name = "b2"}), AgentActivity({.index = 9, .name = "z"})}});
  }

  void foldMatchesCopies() {
    QFETCH(ChatMessage, start);
    ChatMessage folded = start;
    ChatMessage copied = start;
    for (const Event& event : script(400)) {
      folded = event.fold(folded);
      copied = event.copy(copied);
      compareParts(folded, copied);
      if (QTest::currentTestFailed()) {
        qWarning() << "event" << event.kind << event.n;
        return;
      }
    }
  }

  // Every earlier version keeps its parts while later ones grow from it, and
  // a version folded twice gives two independent branches.
  void versionsStayAsTheyWere() {
    const auto events = script(120);
    QList<ChatMessage> folded{ChatMessage({.id = "local-a3", .content = "x", .status = "streaming"})};
    QList<ChatMessage> copied = folded;
    for (const Event& event : events) {
      folded.append(event.fold(folded.last()));
      copied.append(event.copy(copied.last()));
    }
    for (qsizetype i = 0; i < events.size(); i += 3) {
      // A branch from version i with the event of another kind.
      const Event other{(events.at(i).kind + 1) % 4, 1000 + int(i)};
      compareParts(other.fold(folded.at(i)), other.copy(copied.at(i)));
      if (QTest::currentTestFailed()) return;
    }
    for (qsizetype i = 0; i < folded.size(); ++i) {
      compareParts(folded.at(i), copied.at(i));
      if (QTest::currentTestFailed()) return;
    }
  }

  // A streamed text grows in place: the longest version's read hands out the
  // buffer's own characters, a version is copied at most once however often it
  // is read, appends that no read interrupts move the text only when the room
  // is full, and every version keeps its own text whatever grew after it.
  void streamedTextIsReadWithoutCopy() {
    ChatMessage m = ChatMessage({.id = "local-a5", .content = "", .status = "streaming"}).withContentDelta(u"a");
    const QString first = m.content();
    QVERIFY(first.constData() == m.contentView().data());
    QVERIFY(m.content().constData() == first.constData());
    int moves = 0;
    for (int i = 0; i < 1000; ++i) {
      const ChatMessage next = m.withContentDelta(u"bc");
      if (next.contentView().data() != m.contentView().data()) ++moves;
      m = next;
    }
    QVERIFY2(moves <= 12, qPrintable(QString::number(moves)));
    const ChatMessage grown = m.withContentDelta(u"d");
    const ChatMessage branch = m.withContentDelta(u"e");
    QCOMPARE(first, QStringLiteral("a"));
    QCOMPARE(m.content(), QStringLiteral("a") + QStringLiteral("bc").repeated(1000));
    QCOMPARE(grown.content(), m.content() + u'd');
    QCOMPARE(branch.content(), m.content() + u'e');
    QVERIFY(grown.content().constData() == grown.contentView().data());
    // A read text that is changed is its own copy.
    QString changed = grown.content();
    changed.append(u'!');
    QCOMPARE(grown.content(), m.content() + u'd');
    QCOMPARE(grown.withContentDelta(u"f").content(), m.content() + QStringLiteral("df"));
    QCOMPARE(grown.contentView(), QStringView(m.content() + u'd'));
  }

  // A reply that stops streaming, however it ends, keeps its text at its own
  // size, not the stream's buffer with its room; the versions read while it
  // streamed keep theirs, and a later change keeps the settled text.
  void finishedReplyKeepsNoRoom_data() {
    QTest::addColumn<QString>("status");
    QTest::newRow("complete") << "complete";
    QTest::newRow("error") << "error";
    QTest::newRow("cancelled") << "cancelled";
  }
  void finishedReplyKeepsNoRoom() {
    QFETCH(QString, status);
    ChatMessage m({.id = "local-a6", .content = "", .status = "streaming"});
    for (int i = 0; i < 3000; ++i) m = m.withContentDelta(u"0123456789");
    const QStringView streamed = m.contentView();
    const ChatMessage done = m.copyWith({.status = status});
    QCOMPARE(done.content(), QStringLiteral("0123456789").repeated(3000));
    QCOMPARE(done.content().capacity(), done.content().size());
    QVERIFY(done.contentView().data() == done.content().constData());
    QCOMPARE(streamed, QStringView(done.content()));
    const ChatMessage rated = done.copyWith({.feedback = QStringLiteral("up")});
    QVERIFY(rated.content().constData() == done.content().constData());
    // Still streaming: the buffer is kept.
    QVERIFY(m.copyWith({.status = QStringLiteral("streaming")}).contentView().data() == streamed.data());
  }

  void foldsShareWhatTheyDoNotChange() {
    const auto m = ChatMessage({.id = "local-a4", .status = "streaming"})
                       .withToolEvent(ToolActivity({.name = "web_fetch"}))
                       .withSources({WebSource("https://a")});
    const auto next = m.withContentDelta(u"texte");
    QVERIFY(next.tools().constData() == m.tools().constData());
    QVERIFY(next.sources().constData() == m.sources().constData());
    QVERIFY(next.toolRunning());
    // Events that change nothing give back an equal message.
    QCOMPARE(m.withContentDelta(u""), m);
    QCOMPARE(m.withToolEvent(ToolActivity()), m);
    QCOMPARE(m.withSources({WebSource("https://a"), WebSource("")}), m);
    QCOMPARE(m.withAgentEvent(AgentActivity(), at(1)), m);
  }
};

QTEST_GUILESS_MAIN(TestMessageFold)
#include "tst_message_fold.moc"
