/*
 * Feeds event-stream text to the parser in awkward chunks and compares the full list of events
 * that comes out. Text rows go to SseParser and byte rows to SseTransformer, which also has to
 * decode UTF-8. Both paths join what add returns with what close returns, so a row fixes the
 * events and their order, not the chunk that released them. Two more tests check that events stay
 * intact while they share memory, and how an event's data is read as JSON.
 */
#include <QTest>

#include "api/sse.h"
#include "support/api_test_support.h"

using namespace tavro;

// Needed because the test tables store the expected lists in a column, and Qt Test keeps column
// values by meta type.
Q_DECLARE_METATYPE(QList<tavro::SseEvent>)

namespace {

QList<SseEvent> parseChunks(const QStringList& chunks) {
  SseParser parser;
  QList<SseEvent> out;
  for (const QString& chunk : chunks) out += parser.add(chunk);
  // An event whose blank line never arrived comes out here; without close, the row "data: z" would
  // give an empty list.
  out += parser.close();
  return out;
}

QList<SseEvent> decodeChunks(const QList<QByteArray>& chunks) {
  SseTransformer transformer;
  QList<SseEvent> out;
  for (const QByteArray& chunk : chunks) out += transformer.add(chunk);
  out += transformer.close();
  return out;
}

SseEvent ev(const QString& name, const QString& data) { return SseEvent{name, data}; }
SseEvent msg(const QString& data) { return SseEvent{QStringLiteral("message"), data}; }

// Serves the failure message, so that a mismatch prints the events actually received.
QString describe(const QList<SseEvent>& events) {
  QStringList parts;
  for (const auto& e : events) parts << e.toString();
  return parts.join(" | ");
}

}  // namespace

class TestSseParser : public QObject {
  Q_OBJECT

 private slots:
  void parse_data() {
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QList<SseEvent>>("expected");
    // The leading LF belongs to the CR that ended the previous chunk. Counted as a line end of its
    // own it would be a blank line, and "a" and "b" would become two events instead of one with
    // two lines.
    QTest::newRow("CR ends a chunk, LF starts the next")
        << QStringList{"data: a\r", "\ndata: b\n\n"} << QList<SseEvent>{msg("a\nb")};
    QTest::newRow("one blank or none") << QStringList{"data:x\n\ndata: x\n\n"} << QList<SseEvent>{msg("x"), msg("x")};
    // At most one space after the colon is dropped: of two, the second is part of the value.
    QTest::newRow("two blanks keep one") << QStringList{"data:  x\n\n"} << QList<SseEvent>{msg(" x")};
    QTest::newRow("named, then message again")
        << QStringList{"event: delta\ndata: 1\n\ndata: 2\n\n"} << QList<SseEvent>{ev("delta", "1"), msg("2")};
    // A blank line with no data before it gives no event but still clears the name, so "q" arrives
    // as a plain message, not as "delta".
    QTest::newRow("name without data is forgotten")
        << QStringList{"event: delta\n\ndata: q\n\n"} << QList<SseEvent>{msg("q")};
    QTest::newRow("empty name") << QStringList{"event:\ndata: x\n\n"} << QList<SseEvent>{msg("x")};
    QTest::newRow("comment") << QStringList{": keep-alive\n\n"} << QList<SseEvent>{};
    QTest::newRow("last event without blank line") << QStringList{"data: z"} << QList<SseEvent>{msg("z")};
    QTest::newRow("last event ended by a line feed")
        << QStringList{"event: done\ndata: {}\n"} << QList<SseEvent>{ev("done", "{}")};
    QTest::newRow("CR LF and lone CR") << QStringList{"data: a\r\ndata: b\rdata: c\r\n\r\n"}
                                       << QList<SseEvent>{msg("a\nb\nc")};
    // Four chunks, two line ends: the first CR LF closes the data line, the second is the blank
    // line that ends the event.
    QTest::newRow("CR LF split, then a blank line")
        << QStringList{"data: a\r", "\n", "\r", "\n"} << QList<SseEvent>{msg("a")};
    QTest::newRow("line split anywhere") << QStringList{"da", "ta: he", "llo", "\n", "\n"}
                                         << QList<SseEvent>{msg("hello")};
    // A bare "data" line counts as data with an empty value, so an event is sent, unlike the rows
    // that have no data line at all.
    QTest::newRow("field without colon") << QStringList{"data\n\n"} << QList<SseEvent>{msg("")};
    QTest::newRow("id and retry ignored")
        << QStringList{"id: 7\nretry: 10\ndata: v\nfoo: bar\n\n"} << QList<SseEvent>{msg("v")};
    QTest::newRow("value keeps later colons")
        << QStringList{"data: {\"a\": 1}\n\n"} << QList<SseEvent>{msg("{\"a\": 1}")};
    // The empty first chunk must not use up the start of the stream, or the mark would stay glued
    // to "data" and the line would be lost.
    QTest::newRow("byte-order mark at the start")
        << QStringList{"", QString(QChar(0xFEFF)) + "data: a\n\n"} << QList<SseEvent>{msg("a")};
    // "data: " and 57 letters fill positions 0 to 62, so the CR is at 63, last of the first block,
    // and its LF at 64, first of the next. The ending "\r\r\n" is a lone CR that closes the line,
    // then a CR LF as the blank line.
    QTest::newRow("line ends on both sides of a 64-character block")
        << QStringList{"data: " + QString(57, u'x') + "\r\ndata: " + QString(70, u'y') + "\r\r\n"}
        << QList<SseEvent>{msg(QString(57, u'x') + "\n" + QString(70, u'y'))};
    // Past the start the mark is ordinary text: before "data" it makes an unknown field, so "b" is
    // dropped, while inside a value it is kept.
    QTest::newRow("byte-order mark later is a character")
        << QStringList{"data: a\n\n", QString(QChar(0xFEFF)) + "data: b\n\ndata: " + QChar(0xFEFF) + "c\n\n"}
        << QList<SseEvent>{msg("a"), msg(QString(QChar(0xFEFF)) + "c")};
  }

  void parse() {
    QFETCH(QStringList, chunks);
    QFETCH(QList<SseEvent>, expected);
    const QList<SseEvent> got = parseChunks(chunks);
    QVERIFY2(got == expected, qPrintable(describe(got)));
  }

  void bytes_data() {
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<SseEvent>>("expected");
    const QByteArray e = "\xc3\xa9";  // é
    // 0xC3 is the first half of a two-byte character, so it has to be held back until 0xA9 arrives
    // with the next chunk.
    QTest::newRow("character split across chunks")
        << QList<QByteArray>{"data: caf\xc3", "\xa9\n\n"} << QList<SseEvent>{msg("caf" + QString::fromUtf8(e))};
    // The literal is split after \xff because "b" is a hex digit and would otherwise be read as
    // part of the escape. The bad byte costs one U+FFFD and decoding goes on.
    QTest::newRow("malformed bytes replaced") << QList<QByteArray>{"data: a\xff" "b\n\n", "data: c\n\n"}
                                              << QList<SseEvent>{msg(QString("a") + QChar(0xFFFD) + "b"), msg("c")};
    QTest::newRow("byte-order mark split at the start") << QList<QByteArray>{"\xef\xbb",
                                                                             "\xbf"
                                                                             "data: a\n\n"}
                                                        << QList<SseEvent>{msg("a")};
    QTest::newRow("byte-order mark later") << QList<QByteArray>{"data: a\n\n\xef\xbb\xbf" "data: b\n\n"}
                                           << QList<SseEvent>{msg("a")};
  }

  void bytes() {
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<SseEvent>, expected);
    const QList<SseEvent> got = decodeChunks(chunks);
    QVERIFY2(got == expected, qPrintable(describe(got)));
  }

  // Behind the transformer, events share the decoded chunk: each stays as it
  // was while later chunks are decoded, outlives the transformer, ends with a
  // terminator, and changing one leaves the others alone.
  void eventsShareTheirChunk() {
    QList<SseEvent> first;
    QList<SseEvent> second;
    {
      // The inner scope destroys the transformer before any event is compared.
      SseTransformer transformer;
      // The chunk stops inside "trois", so the name "delta" and the text "tr" have to be carried
      // over to the next add.
      first = transformer.add("event: delta\ndata: un\n\ndata: deux\r\n\r\nevent: delta\ndata: tr");
      second = transformer.add("ois\n\ndata: quatre\n\ndata: cinq\n\n");
      second += transformer.add("data: six\n\n");
      second += transformer.close();
    }
    QCOMPARE(first, (QList<SseEvent>{ev("delta", "un"), msg("deux")}));
    QCOMPARE(second, (QList<SseEvent>{ev("delta", "trois"), msg("quatre"), msg("cinq"), msg("six")}));
    for (const auto& e : first + second) QCOMPARE(e.data.utf16()[e.data.size()], u'\0');
    // "quatre" and "cinq" come from the same chunk. An append that wrote in place would run over
    // the text behind "quatre", so both the original and its neighbour are checked.
    SseEvent changed = second.at(1);
    changed.data.append(QStringLiteral(" et plus"));
    QCOMPARE(changed.data, QStringLiteral("quatre et plus"));
    QCOMPARE(second.at(1).data, QStringLiteral("quatre"));
    QCOMPARE(second.at(2).data, QStringLiteral("cinq"));
  }

  // Only a JSON object is handed back as it is; an array or text that does not parse gives an
  // empty object instead of an error.
  void eventJson() {
    QCOMPARE(test::js(msg(R"({"delta":"hé","n":2})").json()), QString::fromUtf8(R"({"delta":"hé","n":2})"));
    QCOMPARE(test::js(msg("[1]").json()), QString("{}"));
    QCOMPARE(test::js(msg("not json").json()), QString("{}"));
    QCOMPARE(ev("delta", "x").toString(), QString("SseEvent(delta, x)"));
  }
};

// Runs on a core application without a GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestSseParser)
#include "tst_sse_parser.moc"
