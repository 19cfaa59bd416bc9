#include "api/sse.h"

#include "api/http_exchange.h"
#include "util/line_ends.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavro {

namespace {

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

// One UTF-8 sequence starting at a byte of 0x80 or above: the character is
// written and the bytes after the first are skipped. A byte that does not
// start a complete, shortest, valid sequence becomes one U+FFFD and decoding
// goes on with the next byte, as Qt's decoder does, so a value decoded alone
// reads as it would in the whole stream.
const uchar* decodeSequence(const uchar* s, const uchar* end, char16_t*& out) {
  const uchar b = *s;
  // Lead bytes C0, C1 and F5 and above only start overlong or too large sequences.
  const qsizetype length = b < 0xC2 || b > 0xF4 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  char32_t c = b & (0x7F >> length);
  const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (length == 0 || end - s < length) {
    *out++ = u'\xFFFD';
    return s + 1;
  }
  for (qsizetype i = 1; i < length; ++i) {
    if ((s[i] & 0xC0) != 0x80) {
      *out++ = u'\xFFFD';
      return s + 1;
    }
    c = (c << 6) | (s[i] & 0x3F);
  }
  if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
    *out++ = u'\xFFFD';
    return s + 1;
  }
  if (c < 0x10000) {
    *out++ = char16_t(c);
  } else {
    *out++ = char16_t(0xD7C0 + (c >> 10));
    *out++ = char16_t(0xDC00 | (c & 0x3FF));
  }
  return s + length;
}

// UTF-8 to UTF-16 into `out`, which has room for `n` code units (a byte never
// gives more than one). Runs of ASCII go 16 bytes at a time; with `readable`
// past `n`, the bytes after the value may be read to finish a run in one
// step, and `out` must then have room for 16 more units. Where a block holds
// other bytes, it is decoded one character at a time to its end before
// blocks are tried again: text in other scripts mixes the two closely. Two-
// and three-byte characters, most of the non-ASCII text, are decoded inline.
char16_t* putText(const char* p, qsizetype n, char16_t* out, qsizetype readable = 0) {
  auto s = reinterpret_cast<const uchar*>(p);
  const uchar* const end = s + n;
  [[maybe_unused]] const uchar* const last = s + std::max(n, readable);
  while (s < end) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (s < end && last - s >= 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
      // All 16 are widened; only the ASCII ones before the first other byte count.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
      const unsigned high = unsigned(_mm_movemask_epi8(bytes));
      if (high == 0) {
        s += 16;
        out += 16;
        continue;
      }
      const qsizetype ascii = __builtin_ctz(high);
      s += ascii;
      out += ascii;
      break;
    }
    if (s >= end) {
      out -= s - end;  // a run finished past the value's end
      break;
    }
    const uchar* const stop = std::min(end, s + 16);
#else
    const uchar* const stop = end;
#endif
    while (s < stop) {
      const uchar b = *s;
      if (b < 0x80) {
        *out++ = b;
        ++s;
        continue;
      }
      if (b >= 0xC2 && b < 0xE0 && end - s >= 2 && (s[1] & 0xC0) == 0x80) {
        *out++ = char16_t(((b & 0x1F) << 6) | (s[1] & 0x3F));
        s += 2;
        continue;
      }
      if ((b & 0xF0) == 0xE0 && end - s >= 3 && (s[1] & 0xC0) == 0x80 && (s[2] & 0xC0) == 0x80) {
        const char16_t c = char16_t(((b & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F));
        if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) {
          *out++ = c;
          s += 3;
          continue;
        }
      }
      s = decodeSequence(s, end, out);
    }
  }
  return out;
}

// UTF-16 text is taken as it is.
char16_t* putText(const char16_t* p, qsizetype n, char16_t* out, qsizetype = 0) {
  std::memcpy(out, p, size_t(n) * sizeof(char16_t));
  return out + n;
}

template <typename Unit>
bool startsWithByteOrderMark(const Unit* p, qsizetype n) {
  if constexpr (sizeof(Unit) == 2) {
    return n >= 1 && p[0] == 0xFEFF;
  } else {
    return n >= 3 && uchar(p[0]) == 0xEF && uchar(p[1]) == 0xBB && uchar(p[2]) == 0xBF;
  }
}

template <typename Unit>
constexpr qsizetype kByteOrderMarkUnits = sizeof(Unit) == 2 ? 1 : 3;

template <typename Unit>
bool isField(const Unit* p, qsizetype n, const char* name, qsizetype length) {
  if (n < length || (n > length && p[length] != Unit(':'))) return false;
  for (qsizetype i = 0; i < length; ++i) {
    if (p[i] != Unit(name[i])) return false;
  }
  return true;
}

}  // namespace

// Parts of a chunk's buffer handed out as strings that share it. The
// references they hold are taken in advance, as many as the chunk could have
// events (each takes at least two code units of it), and those not used are
// given back at the end: two atomic operations per chunk instead of one per
// event. Nothing else writes the buffer while the chunk is parsed.
class SseChunkParts {
 public:
  SseChunkParts(QString& text, qsizetype length)
      : header_(text.data_ptr().d_ptr()), begin_(text.data_ptr().data()), credit_(int(length / 2 + 1)) {
    header_->ref_.fetchAndAddOrdered(credit_);
  }
  ~SseChunkParts() { header_->ref_.fetchAndAddOrdered(used_ - credit_); }
  SseChunkParts(const SseChunkParts&) = delete;
  SseChunkParts& operator=(const SseChunkParts&) = delete;

  /// `[from, to)` of the buffer as a string; the unit at `to` becomes its
  /// terminator.
  QString take(qsizetype from, qsizetype to) {
    Q_ASSERT(used_ < credit_);
    begin_[to] = u'\0';
    ++used_;
    return QString(QString::DataPointer(static_cast<QTypedArrayData<char16_t>*>(header_), begin_ + from, to - from));
  }

 private:
  QArrayData* header_;
  char16_t* begin_;
  int credit_;
  int used_ = 0;
};

Json SseEvent::json() const { return asMap(decodeJson(data.toUtf8()).value_or(Json())); }

QString SseEvent::toString() const { return QStringLiteral("SseEvent(") + event + QStringLiteral(", ") + data + u')'; }

namespace detail {

template <typename Unit>
QList<SseEvent> SseLines<Unit>::add(const Unit* p, qsizetype n) {
  Events out;
  // About one event in every 32 code units, so that the list seldom grows.
  out.detachAndGrow(QArrayData::GrowsAtEnd, n / 32, nullptr, nullptr);
  // The buffer is written again only when no event of the last chunk still
  // shares it. Its data never outgrow the chunk: each data line gives at
  // most its value and one separator, and takes its field name as well.
  if (!text_.isDetached()) text_ = QString();
  // 16 units more: the decoder may write a whole block past a value's end.
  if (text_.size() < n + 17) text_.resize(n + 17);
  SseChunkParts parts(text_, n);
  parts_ = &parts;
  chunkEnd_ = p + n;
  written_ = 0;
  qsizetype start = 0;  // of the current line
  if (afterCr_ && n > 0) {
    // CR LF split between two chunks.
    afterCr_ = false;
    if (p[0] == Unit('\n')) start = 1;
  }
  LineEnds<Unit> ends(p, start, n);
  for (qsizetype end = ends.next(); end < n; end = ends.next()) {
    if (end < start) continue;  // the LF of a CR LF
    if (line_.empty()) {
      endLine(p + start, end - start, true, out);
    } else {
      line_.append(p + start, size_t(end - start));
      endLine(line_.data(), qsizetype(line_.size()), false, out);
      line_.clear();
    }
    start = end + 1;
    if (p[end] == Unit('\r')) {
      if (start == n) {
        afterCr_ = true;
      } else if (p[start] == Unit('\n')) {
        ++start;
      }
    }
  }
  if (start < n) line_.append(p + start, size_t(n - start));
  keepData();
  parts_ = nullptr;
  return QList<SseEvent>(std::move(out));
}

template <typename Unit>
QList<SseEvent> SseLines<Unit>::close() {
  Events out;
  if (!line_.empty()) {
    endLine(line_.data(), qsizetype(line_.size()), false, out);
    line_.clear();
  }
  dispatch(out);
  return QList<SseEvent>(std::move(out));
}

template <typename Unit>
void SseLines<Unit>::endLine(const Unit* p, qsizetype n, bool inChunk, Events& out) {
  if (!started_) {
    started_ = true;
    if (startsWithByteOrderMark(p, n)) {
      p += kByteOrderMarkUnits<Unit>;
      n -= kByteOrderMarkUnits<Unit>;
    }
  }
  if (n == 0) {
    dispatch(out);
    return;
  }
  if (p[0] == Unit(':')) return;  // a comment
  // A value starts after the colon and one space; the two names that matter
  // are matched in place. "id", "retry" and any other field change nothing
  // that is delivered.
  const auto value = [&](qsizetype field) {
    const qsizetype from = field + 1 < n && p[field + 1] == Unit(' ') ? field + 2 : field + 1;
    return std::min(from, n);
  };
  if (isField(p, n, "data", 4)) {
    const qsizetype from = value(4);
    addData(p + from, n - from, inChunk);
  } else if (isField(p, n, "event", 5)) {
    const qsizetype from = value(5);
    setName(p + from, n - from);
  }
}

template <typename Unit>
void SseLines<Unit>::addData(const Unit* p, qsizetype n, bool inChunk) {
  if (dataLines_ == 0 && inChunk) {
    dataStart_ = written_;
  } else if (dataStart_ >= 0) {
    text_.data_ptr().data()[written_++] = u'\n';
  } else {
    // Out of the chunk's buffer: a line cut by a chunk's end, or an event
    // that began in an earlier chunk.
    const qsizetype at = data_.size();
    data_.resize(at + 1 + n);
    char16_t* begin = data_.data_ptr().data() + at;
    if (dataLines_ > 0) *begin++ = u'\n';
    data_.resize(putText(p, n, begin) - data_.data_ptr().data());
    ++dataLines_;
    return;
  }
  written_ = putText(p, n, text_.data_ptr().data() + written_, chunkEnd_ - p) - text_.data_ptr().data();
  ++dataLines_;
}

template <typename Unit>
void SseLines<Unit>::setName(const Unit* p, qsizetype n) {
  named_ = true;
  // Names are a few characters: compared inline.
  if (name_.size() == size_t(n)) {
    qsizetype i = 0;
    while (i < n && p[i] == name_[size_t(i)]) ++i;
    if (i == n) return;
  }
  name_.assign(p, size_t(n));
  QVarLengthArray<char16_t, 64> text(n);
  eventName_ = keptName(QStringView(text.data(), putText(p, n, text.data()) - text.data()));
}

template <typename Unit>
void SseLines<Unit>::keepData() {
  if (dataStart_ < 0) return;
  data_ = QString(reinterpret_cast<const QChar*>(text_.constData() + dataStart_), written_ - dataStart_);
  dataStart_ = -1;
}

template <typename Unit>
void SseLines<Unit>::dispatch(Events& out) {
  if (dataLines_ > 0) {
    static const QString kMessage = QStringLiteral("message");
    QString data;
    if (dataStart_ >= 0) {
      data = parts_->take(dataStart_, written_);
      ++written_;
    } else {
      data = std::exchange(data_, QString());
    }
    out.detachAndGrow(QArrayData::GrowsAtEnd, 1, nullptr, nullptr);
    new (out.end()) SseEvent{named_ && !eventName_.isEmpty() ? eventName_ : kMessage, std::move(data)};
    ++out.size;
  }
  dataStart_ = -1;
  dataLines_ = 0;
  named_ = false;
}

template class SseLines<char16_t>;
template class SseLines<char>;

}  // namespace detail

}  // namespace tavro
