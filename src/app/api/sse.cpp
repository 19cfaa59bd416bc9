#include "api/sse.h"

#include "api/http_exchange.h"
#include "util/line_ends.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace tavro {

namespace {

// Names are a few characters: compared inline.
bool sameText(QStringView a, QStringView b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// A stream names its events with a few names, again and again: each name is
// kept once for the program's life, so that an event's name is neither
// copied nor counted. Past kMaxNames names, names are ordinary strings.
QString keptName(QStringView name) {
  constexpr size_t kMaxNames = 256;
  static std::mutex mutex;
  static std::unordered_map<std::u16string, QString> names;
  const std::lock_guard lock(mutex);
  std::u16string key(name.utf16(), size_t(name.size()));
  if (const auto found = names.find(key); found != names.end()) return found->second;
  if (names.size() >= kMaxNames) return name.toString();
  // The map's nodes never move, so the text stays where it is.
  auto& [text, kept] = *names.emplace(std::move(key), QString()).first;
  kept = QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
  return kept;
}

}  // namespace

// Parts of a decoded chunk handed out as strings that share its storage. The
// references they hold are taken in advance, as many as the chunk could have
// parts (every part ends a line and the empty line after it), and those not
// used are given back at the end: two atomic operations per chunk instead of
// one per event. Nothing else writes the chunk while it is parsed.
class SseChunkParts {
 public:
  SseChunkParts(QString& text, qsizetype length)
      : header_(text.data_ptr().d_ptr()), credit_(int(length / 2 + 1)) {
    header_->ref_.fetchAndAddOrdered(credit_);
  }
  ~SseChunkParts() { header_->ref_.fetchAndAddOrdered(used_ - credit_); }
  SseChunkParts(const SseChunkParts&) = delete;
  SseChunkParts& operator=(const SseChunkParts&) = delete;

  /// `view`, a part of the chunk ended by a line end, as a string: its line
  /// end becomes the string's terminator.
  QString take(QStringView view) {
    Q_ASSERT(used_ < credit_);
    auto* begin = const_cast<char16_t*>(view.utf16());
    begin[view.size()] = u'\0';
    ++used_;
    return QString(QString::DataPointer(static_cast<QTypedArrayData<char16_t>*>(header_), begin, view.size()));
  }

 private:
  QArrayData* header_;
  int credit_;
  int used_ = 0;
};

Json SseEvent::json() const { return asMap(decodeJson(data.toUtf8()).value_or(Json())); }

QString SseEvent::toString() const { return QStringLiteral("SseEvent(") + event + QStringLiteral(", ") + data + u')'; }

QList<SseEvent> SseParser::add(QStringView chunk) { return parse(chunk, nullptr); }

QList<SseEvent> SseParser::parse(QStringView chunk, SseChunkParts* parts) {
  QList<SseEvent> out;
  // About one event in every 32 characters, so that the list seldom grows.
  out.reserve(chunk.size() / 32);
  if (!started_ && !chunk.isEmpty()) {
    started_ = true;
    if (chunk.front() == QChar(0xFEFF)) chunk = chunk.mid(1);
  }
  parts_ = parts;
  const char16_t* p = chunk.utf16();
  const qsizetype n = chunk.size();
  qsizetype start = 0;  // of the current line
  if (afterCr_ && n > 0) {
    // CR LF split between two chunks.
    afterCr_ = false;
    if (p[0] == u'\n') start = 1;
  }
  LineEnds ends(p, start, n);
  for (qsizetype end = ends.next(); end < n; end = ends.next()) {
    if (end < start) continue;  // the LF of a CR LF
    if (line_.isEmpty()) {
      // A line that lies wholly in this chunk is read in place.
      endLine(QStringView(p + start, end - start), true, out);
    } else {
      line_.append(QStringView(p + start, end - start));
      endLine(line_, false, out);
      line_.resize(0);
    }
    start = end + 1;
    if (p[end] == u'\r') {
      if (start == n) {
        afterCr_ = true;
      } else if (p[start] == u'\n') {
        ++start;
      }
    }
  }
  if (start < n) line_.append(QStringView(p + start, n - start));
  keepData();
  parts_ = nullptr;
  return out;
}

QList<SseEvent> SseParser::close() {
  QList<SseEvent> out;
  if (!line_.isEmpty()) {
    endLine(line_, false, out);
    line_.resize(0);
  }
  dispatch(out);
  return out;
}

void SseParser::endLine(QStringView line, bool inChunk, QList<SseEvent>& out) {
  const qsizetype n = line.size();
  if (n == 0) {
    dispatch(out);
    return;
  }
  const char16_t* p = line.utf16();
  if (p[0] == u':') return;  // a comment
  // Field names are short: the colon is found by hand, and the two names
  // that matter are told apart by their length first.
  qsizetype colon = 0;
  while (colon < n && p[colon] != u':') ++colon;
  QStringView value;
  if (colon < n) {
    const qsizetype from = colon + 1 < n && p[colon + 1] == u' ' ? colon + 2 : colon + 1;
    value = QStringView(p + from, n - from);
  }
  if (colon == 4 && p[0] == u'd' && p[1] == u'a' && p[2] == u't' && p[3] == u'a') {
    if (dataLines_ == 0 && inChunk) {
      firstData_ = value;
      dataInChunk_ = true;
    } else {
      keepData();
      if (dataLines_ > 0) data_.append(u'\n');
      data_.append(value);
    }
    ++dataLines_;
  } else if (colon == 5 && p[0] == u'e' && p[1] == u'v' && p[2] == u'e' && p[3] == u'n' && p[4] == u't') {
    if (!sameText(eventName_, value)) eventName_ = keptName(value);
    named_ = true;
  }
  // "id", "retry" and any other field change nothing that is delivered.
}

void SseParser::keepData() {
  if (!dataInChunk_) return;
  data_ = firstData_.toString();
  dataInChunk_ = false;
}

QString SseParser::takeFirstData() {
  if (!parts_ || firstData_.isEmpty()) return firstData_.toString();
  return parts_->take(firstData_);
}

void SseParser::dispatch(QList<SseEvent>& out) {
  if (dataLines_ > 0) {
    static const QString kMessage = QStringLiteral("message");
    out.emplaceBack(SseEvent{named_ && !eventName_.isEmpty() ? eventName_ : kMessage,
                             dataInChunk_ ? takeFirstData() : std::exchange(data_, QString())});
  }
  dataInChunk_ = false;
  if (!data_.isNull()) data_.resize(0);  // keeps its room; a null string would allocate
  dataLines_ = 0;
  named_ = false;
}

SseTransformer::SseTransformer() : decoder_(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom) {}

QList<SseEvent> SseTransformer::add(QByteArrayView bytes) {
  // The buffer is written again only when no event of the last chunk still
  // shares it.
  if (!text_.isDetached()) text_ = QString();
  const qsizetype room = decoder_.requiredSpace(bytes.size()) + 1;
  if (text_.size() < room) text_.resize(room);
  QChar* begin = text_.data();
  const QChar* end = decoder_.appendToBuffer(begin, bytes);
  SseChunkParts parts(text_, end - begin);
  return parser_.parse(QStringView(begin, end - begin), &parts);
}

QList<SseEvent> SseTransformer::close() { return parser_.close(); }

}  // namespace tavro
