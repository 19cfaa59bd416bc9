#include "api/sse.h"

#include "api/http_exchange.h"

namespace tavro {

Json SseEvent::json() const { return asMap(decodeJson(data.toUtf8()).value_or(Json())); }

QString SseEvent::toString() const { return QStringLiteral("SseEvent(") + event + QStringLiteral(", ") + data + u')'; }

QList<SseEvent> SseParser::add(QStringView chunk) {
  QList<SseEvent> out;
  if (!started_ && !chunk.isEmpty()) {
    started_ = true;
    if (chunk.front() == QChar(0xFEFF)) chunk = chunk.mid(1);
  }
  const char16_t* p = chunk.utf16();
  const qsizetype n = chunk.size();
  qsizetype i = 0;
  while (i < n) {
    const char16_t c = p[i];
    if (afterCr_) {
      afterCr_ = false;
      if (c == u'\n') {
        ++i;
        continue;
      }
    }
    if (c == u'\r' || c == u'\n') {
      // A line that lies wholly in this chunk is read in place.
      if (line_.isEmpty()) {
        endLine(QStringView(), out);
      } else {
        endLine(QString(std::exchange(line_, QString())), out);
      }
      afterCr_ = c == u'\r';
      ++i;
      continue;
    }
    qsizetype j = i + 1;
    while (j < n && p[j] != u'\r' && p[j] != u'\n') ++j;
    if (j < n && line_.isEmpty()) {
      endLine(chunk.mid(i, j - i), out);
      afterCr_ = p[j] == u'\r';
      i = j + 1;
      continue;
    }
    line_.append(chunk.mid(i, j - i));
    i = j;
  }
  return out;
}

QList<SseEvent> SseParser::close() {
  QList<SseEvent> out;
  if (!line_.isEmpty()) endLine(QString(std::exchange(line_, QString())), out);
  dispatch(out);
  return out;
}

void SseParser::endLine(QStringView line, QList<SseEvent>& out) {
  if (line.isEmpty()) {
    dispatch(out);
    return;
  }
  if (line.front() == u':') return;  // a comment
  const qsizetype colon = line.indexOf(u':');
  const QStringView name = colon < 0 ? line : line.left(colon);
  QStringView value = colon < 0 ? QStringView() : line.mid(colon + 1);
  if (value.startsWith(u' ')) value = value.mid(1);
  if (name == u"event") {
    eventName_ = value.toString();
  } else if (name == u"data") {
    data_.append(value.toString());
  }
  // "id", "retry" and any other field change nothing that is delivered.
}

void SseParser::dispatch(QList<SseEvent>& out) {
  if (!data_.isEmpty()) {
    SseEvent e;
    if (eventName_ && !eventName_->isEmpty()) e.event = *eventName_;
    e.data = data_.size() == 1 ? data_.front() : data_.join(u'\n');
    out.append(std::move(e));
  }
  data_.clear();
  eventName_.reset();
}

SseTransformer::SseTransformer() : decoder_(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom) {}

QList<SseEvent> SseTransformer::add(QByteArrayView bytes) {
  const QString text = decoder_.decode(bytes);
  return parser_.add(text);
}

QList<SseEvent> SseTransformer::close() { return parser_.close(); }

}  // namespace tavro
