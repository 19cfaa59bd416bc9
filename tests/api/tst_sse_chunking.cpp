#include <QRandomGenerator>
#include <QTest>
#include <memory>
#include <variant>

#include "api/sse.h"

using namespace tavro;

namespace {

// The stream read the plain way: the whole of it decoded by Qt, cut into
// lines at CR, LF and CR LF, fields applied one line at a time.
QList<SseEvent> sseChunkingReference(const QByteArray& bytes) {
  QString text = QString::fromUtf8(bytes);
  if (bytes.startsWith("\xef\xbb\xbf") && text.startsWith(QChar(0xFEFF)) &&
      QString::fromUtf8("\xef\xbb\xbf").size() == 1) {
    text.remove(0, 1);
  }
  QList<SseEvent> out;
  QString name;
  QStringList data;
  const auto dispatch = [&] {
    if (!data.isEmpty()) out.append(SseEvent{name.isEmpty() ? QStringLiteral("message") : name, data.join(u'\n')});
    data.clear();
    name.clear();
  };
  qsizetype at = 0;
  while (at < text.size()) {
    qsizetype end = at;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    const QString line = text.mid(at, end - at);
    at = end + (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
    if (line.isEmpty()) {
      dispatch();
      continue;
    }
    if (line.startsWith(u':')) continue;
    const qsizetype colon = line.indexOf(u':');
    const QString field = colon < 0 ? line : line.left(colon);
    QString value = colon < 0 ? QString() : line.mid(colon + 1);
    if (value.startsWith(u' ')) value.remove(0, 1);
    if (field == u"data") data.append(value);
    if (field == u"event") name = value;
  }
  dispatch();
  return out;
}

// The stream fed to one parser in random cuts; one time in `wholeOneIn` the
// rest goes at once.
QList<SseEvent> sseParsedInRandomCuts(const QByteArray& stream, QRandomGenerator& random, int wholeOneIn) {
  SseTransformer transformer;
  QList<SseEvent> got;
  qsizetype at = 0;
  while (at < stream.size()) {
    const qsizetype n =
        random.bounded(wholeOneIn) == 0 ? stream.size() - at : 1 + random.bounded(int(stream.size() - at));
    got += transformer.add(QByteArrayView(stream).sliced(at, n));
    at += n;
  }
  got += transformer.close();
  return got;
}

}  // namespace

class TestSseChunking : public QObject {
  Q_OBJECT

 private slots:
  // Random streams of fields, line ends, text in one to four bytes and
  // malformed UTF-8, cut into chunks at random points: the transformer gives
  // what the whole stream read at once gives.
  void anyCutGivesTheWholeStreamsEvents() {
    static const QByteArray pieces[] = {"data:",
                                        "data: ",
                                        "event:",
                                        "event: ",
                                        "id: 4",
                                        ": note",
                                        "retry: 9",
                                        "dat",
                                        "x",
                                        "hello world ",
                                        "\n",
                                        "\n",
                                        "\r",
                                        "\r\n",
                                        "\n\n",
                                        "\xc3\xa9",
                                        "\xe2\x80\x94",
                                        "\xe6\x97\xa5",
                                        "\xf0\x9f\x98\x80",
                                        "\xff",
                                        "\xc3",
                                        "\xe6\x97",
                                        "\xf0\x9f\x98",
                                        "\xed\xa0\x80",
                                        "\xc0\xaf",
                                        "\xf4\x90\x80\x80",
                                        "\x80",
                                        "\xef\xbb\xbf",
                                        "delta",
                                        "{\"text\":\"abcdefghijklmnopqrstuvwxyz0123456789\"}"};
    QRandomGenerator random(23);
    for (int round = 0; round < 3000; ++round) {
      QByteArray stream;
      const int count = int(random.bounded(1, 60));
      for (int i = 0; i < count; ++i) stream += pieces[random.bounded(int(std::size(pieces)))];
      const QList<SseEvent> expected = sseChunkingReference(stream);
      const QList<SseEvent> got = sseParsedInRandomCuts(stream, random, 4);
      if (got != expected) {
        QStringList lines;
        for (const auto& e : got) lines << e.toString();
        lines << QStringLiteral("expected:");
        for (const auto& e : expected) lines << e.toString();
        QFAIL(qPrintable(QString::fromLatin1(stream.toPercentEncoding()) + u'\n' + lines.join(u'\n')));
      }
    }
  }

  // Long data values mixing runs of ASCII with other scripts, four-byte and
  // malformed sequences, at every offset from a block's start, as whole
  // lines: values are decoded many bytes at a time and must read as the
  // whole stream does, however it is cut.
  void longValuesDecodeAsTheWholeStream() {
    static const QByteArray values[] = {"a",
                                        "ab",
                                        "abcdefg",
                                        "abcdefghijklmnop",
                                        "abcdefghijklmnopqrstuvwxyz0123456789{}\"",
                                        " ",
                                        "\xc3\xa9",
                                        "\xd8\xa7\xd9\x84",
                                        "\xe2\x80\x94",
                                        "\xe6\x97\xa5\xe6\x9c\xac",
                                        "\xf0\x9f\x98\x80",
                                        "\xff",
                                        "\xc3",
                                        "\xe6\x97",
                                        "\xed\xa0\x80",
                                        "\xc0\xaf",
                                        "\xe0\x80\xaf",
                                        "\x80",
                                        "\xef\xbb\xbf"};
    static const QByteArray ends[] = {"\n", "\n", "\n", "\r\n", "\r"};
    QRandomGenerator random(42);
    for (int round = 0; round < 1000; ++round) {
      QByteArray stream;
      const int lines = int(random.bounded(1, 12));
      for (int line = 0; line < lines; ++line) {
        const int kind = int(random.bounded(6));
        if (kind == 0) {
          stream += ends[random.bounded(int(std::size(ends)))];
          continue;
        }
        stream += kind == 1 ? "event: " : "data: ";
        const int count = int(random.bounded(1, kind == 1 ? 3 : 16));
        for (int i = 0; i < count; ++i) stream += values[random.bounded(int(std::size(values)))];
        stream += ends[random.bounded(int(std::size(ends)))];
      }
      const QList<SseEvent> expected = sseChunkingReference(stream);
      QCOMPARE(sseParsedInRandomCuts(stream, random, 3), expected);
    }
  }

  // The parser uses its event list and its buffer again once the reader has
  // let them go: a reader that keeps the lists (all of them or every other
  // one, read after the parser is gone) or reads each list before the next
  // chunk and drops it reads the same events.
  void readersThatKeepOrDropWhatTheyGetReadTheSame_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("lists kept until the end") << 0;
    QTest::newRow("each list read and dropped before the next chunk") << 1;
    QTest::newRow("every other list kept") << 2;
  }
  void readersThatKeepOrDropWhatTheyGetReadTheSame() {
    QFETCH(int, mode);
    static const QByteArray pieces[] = {"data: ", "event: ",          "delta",        "\n",   "\n\n",        "\r\n",
                                        "x",      "\xd8\xa7\xd9\x84", "\xe6\x97\xa5", "\xc3", "hello world "};
    QRandomGenerator random(5);
    for (int round = 0; round < 500; ++round) {
      QByteArray stream;
      const int count = int(random.bounded(1, 200));
      for (int i = 0; i < count; ++i) stream += pieces[random.bounded(int(std::size(pieces)))];
      const QList<SseEvent> expected = sseChunkingReference(stream);
      // Per chunk, in order: the events read at once as text, or the list kept.
      QList<std::variant<QStringList, QList<SseEvent>>> chunks;
      {
        auto transformer = std::make_unique<SseTransformer>();
        qsizetype at = 0;
        for (int chunk = 0; at <= stream.size(); ++chunk) {
          const bool last = at == stream.size();
          const qsizetype n = last ? 1 : 1 + random.bounded(int(std::min<qsizetype>(stream.size() - at, 64)));
          QList<SseEvent> events = last ? transformer->close() : transformer->add(QByteArrayView(stream).sliced(at, n));
          at += n;
          if (mode == 1 || (mode == 2 && chunk % 2 == 1)) {
            QStringList read;
            for (const SseEvent& e : std::as_const(events)) read << e.toString();
            chunks.append(read);
          } else {
            chunks.append(events);
          }
        }
      }  // the parser is gone here
      QStringList got;
      for (const auto& chunk : std::as_const(chunks)) {
        if (const auto* read = std::get_if<QStringList>(&chunk)) {
          got += *read;
        } else {
          for (const SseEvent& e : std::get<QList<SseEvent>>(chunk)) got << e.toString();
        }
      }
      QStringList want;
      for (const SseEvent& e : expected) want << e.toString();
      QCOMPARE(got, want);
    }
  }
};

QTEST_GUILESS_MAIN(TestSseChunking)
#include "tst_sse_chunking.moc"
