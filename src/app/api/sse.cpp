#include "api/sse.h"

#include "api/http_exchange.h"
#include "util/line_ends.h"
#include "util/utf8_to_utf16.h"

#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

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

// UTF-8 values are decoded by the shared decoder; UTF-16 text is taken as it is.
char16_t* putText(const char* p, qsizetype n, char16_t* out, qsizetype readable = 0) {
  return putUtf8AsUtf16(p, n, out, readable);
}

// The data values of the chunk, the hot path, decoded inline.
Q_ALWAYS_INLINE char16_t* putValue(const char* p, qsizetype n, char16_t* out, qsizetype readable) {
  return putUtf8AsUtf16Inline(p, n, out, readable);
}

Q_ALWAYS_INLINE char16_t* putValue(const char16_t* p, qsizetype n, char16_t* out, qsizetype) {
  std::memcpy(out, p, size_t(n) * sizeof(char16_t));
  return out + n;
}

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

// The starts of the two lines that matter: a field's name, its colon and the
// space, compared as words.
template <typename Unit>
constexpr Unit kDataField[] = {'d', 'a', 't', 'a', ':', ' '};
template <typename Unit>
constexpr Unit kEventField[] = {'e', 'v', 'e', 'n', 't', ':', ' '};

template <typename Unit, size_t N>
Q_ALWAYS_INLINE bool startsWithField(const Unit* p, const Unit (&field)[N]) {
  return std::memcmp(p, field, sizeof field) == 0;
}

}  // namespace

Json SseEvent::json() const { return asMap(decodeJson(data.toUtf8()).value_or(Json())); }

QString SseEvent::toString() const { return QStringLiteral("SseEvent(") + event + QStringLiteral(", ") + data + u')'; }

namespace detail {

// The references that events hold to the buffer of their data are taken in
// advance, many at a time, and those not used are given back when the
// buffer changes or the parser goes: an event costs no atomic operation of
// the parser's, and a chunk none either. Nothing else writes the buffer.
namespace {
constexpr int kSseCreditStep = 1 << 16;
}

template <typename Unit>
SseLines<Unit>::~SseLines() {
  lastEvents_ = {};
  giveBackCredit();
}

template <typename Unit>
void SseLines<Unit>::giveBackCredit() {
  if (credit_ > 0) text_.data_ptr().d_ptr()->ref_.fetchAndSubOrdered(credit_);
  credit_ = 0;
}

template <typename Unit>
void SseLines<Unit>::takeBuffer(qsizetype n) {
  QArrayData* header = text_.data_ptr().d_ptr();
  // Every reference but ours and the credit is an event still read.
  const bool free = header && header->ref_.loadAcquire() == 1 + credit_;
  if (free && text_.size() >= n && credit_ >= n) return;
  giveBackCredit();
  if (!free || text_.size() < n) {
    text_ = QString();
    text_.resize(std::max<qsizetype>(n, 1024));
  }
  credit_ = std::max<int>(kSseCreditStep, int(n));
  text_.data_ptr().d_ptr()->ref_.fetchAndAddOrdered(credit_);
}

template <typename Unit>
typename SseLines<Unit>::Events SseLines<Unit>::takeEvents(qsizetype room) {
  Events out;
  if (lastEvents_.d && !lastEvents_.isShared() && lastEvents_.freeSpaceAtEnd() + lastEvents_.size >= room) {
    // The reader has let the last list go: its events go now, and its room
    // serves again. The reference an event holds to the data buffer becomes
    // credit again rather than an atomic decrement per event.
    // The reader's release of the list comes before what follows.
    std::atomic_thread_fence(std::memory_order_acquire);
    const QArrayData* buffer = text_.data_ptr().d_ptr();
    for (SseEvent* event = lastEvents_.begin(); event != lastEvents_.end(); ++event) {
      QString::DataPointer& data = event->data.data_ptr();
      if (buffer && data.d_ptr() == buffer) {
        data.d = nullptr;
        ++credit_;
      }
    }
    std::destroy(lastEvents_.begin(), lastEvents_.end());
    lastEvents_.size = 0;
    out.swap(lastEvents_);
  } else {
    lastEvents_ = {};
    out.detachAndGrow(QArrayData::GrowsAtEnd, room, nullptr, nullptr);
  }
  return out;
}

template <typename Unit>
QList<SseEvent> SseLines<Unit>::add(const Unit* p, qsizetype n) {
  // About one event in every 32 code units, so that the list seldom grows.
  Events out = takeEvents(std::max<qsizetype>(n / 32, 4));
  eventsEnd_ = out.ptr + out.size + out.freeSpaceAtEnd();
  // The buffer is written again only when no event of the last chunk still
  // shares it. Its data never outgrow the chunk: each data line gives at
  // most its value and one separator, and takes its field name as well. An
  // event takes at least two units of it, so the credit is always enough.
  // 16 units more: the decoder may write a whole block past a value's end.
  takeBuffer(n + 17);
  chunkEnd_ = p + n;
  written_ = 0;
  qsizetype start = 0;  // of the current line
  if (afterCr_ && n > 0) {
    // CR LF split between two chunks.
    afterCr_ = false;
    if (p[0] == Unit('\n')) start = 1;
  }
  LineEnds<Unit> ends(p, start, n);
  // The start of the line after the one ending at `end`.
  const auto nextStart = [&](qsizetype end) {
    qsizetype next = end + 1;
    if (Q_UNLIKELY(p[end] == Unit('\r'))) {
      if (next == n) {
        afterCr_ = true;
      } else if (p[next] == Unit('\n')) {
        ++next;
      }
    }
    return next;
  };
  qsizetype end = ends.next();
  if (!line_.empty() && end < n) {
    // The line an earlier chunk began.
    line_.append(p + start, size_t(end - start));
    endLine(line_.data(), qsizetype(line_.size()), false, out);
    line_.clear();
    start = nextStart(end);
    end = ends.next();
  }
  for (; end < n; end = ends.next()) {
    if (Q_UNLIKELY(end < start)) continue;  // the LF of a CR LF
    endLine(p + start, end - start, true, out);
    start = nextStart(end);
  }
  if (start < n) line_.append(p + start, size_t(n - start));
  keepData();
  lastEvents_ = out;
  return QList<SseEvent>(std::move(out));
}

template <typename Unit>
QList<SseEvent> SseLines<Unit>::close() {
  Events out;
  eventsEnd_ = out.ptr;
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
  // Most lines are "data: ..." or "event: ...".
  if (n >= 6 && startsWithField(p, kDataField<Unit>)) {
    addData(p + 6, n - 6, inChunk);
    return;
  }
  if (n >= 7 && startsWithField(p, kEventField<Unit>)) {
    setName(p + 7, n - 7, inChunk);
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
    setName(p + from, n - from, inChunk);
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
  written_ = putValue(p, n, text_.data_ptr().data() + written_, chunkEnd_ - p) - text_.data_ptr().data();
  ++dataLines_;
}

template <typename Unit>
void SseLines<Unit>::setName(const Unit* p, qsizetype n, bool inChunk) {
  named_ = true;
  // Names are a few characters: compared as one word where they fit in one
  // and the chunk goes on long enough to read it.
  if (qsizetype(name_.size()) == n) {
    constexpr qsizetype kWordUnits = qsizetype(sizeof(quint64) / sizeof(Unit));
    if (n == 0) return;
    if (n <= kWordUnits && inChunk && chunkEnd_ - p >= kWordUnits) {
      quint64 word;
      std::memcpy(&word, p, sizeof word);
      if ((word & (~quint64(0) >> (64 - 8 * sizeof(Unit) * n))) == nameWord_) return;
    } else if (std::equal(p, p + n, name_.data())) {
      return;
    }
  }
  // A stream often goes back to the name before ("delta" between others).
  std::swap(name_, previousName_);
  std::swap(eventName_, previousEventName_);
  if (qsizetype(name_.size()) == n && std::equal(p, p + n, name_.data())) {
    std::swap(nameWord_, previousNameWord_);
    return;
  }
  previousNameWord_ = nameWord_;
  name_.assign(p, size_t(n));
  nameWord_ = 0;
  std::memcpy(&nameWord_, name_.data(), std::min(sizeof nameWord_, name_.size() * sizeof(Unit)));
  QVarLengthArray<char16_t, 64> text(n);
  eventName_ = keptName(QStringView(text.data(), putText(p, n, text.data()) - text.data()));
  if (eventName_.isEmpty()) eventName_ = messageName_;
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
    // The event is made field by field: in a large unit (a unity build) the
    // compiler may stop inlining Qt's small templates, and copies and
    // destructors of temporaries would then be calls for every event.
    if (Q_UNLIKELY(out.ptr + out.size == eventsEnd_)) {
      out.detachAndGrow(QArrayData::GrowsAtEnd, 1, nullptr, nullptr);
      eventsEnd_ = out.ptr + out.size + out.freeSpaceAtEnd();
    }
    SseEvent* event = new (out.ptr + out.size) SseEvent{QString(), QString()};
    ++out.size;
    const QString::DataPointer& name = (named_ ? eventName_ : messageName_).data_ptr();
    QString::DataPointer& to = event->event.data_ptr();
    to.d = name.d;
    to.ptr = name.ptr;
    to.size = name.size;
    if (to.d) to.d->ref();
    if (dataStart_ >= 0) {
      // The event's data is `[dataStart_, written_)` of the buffer, on one
      // of the references taken ahead; the unit at `written_` ends it.
      Q_ASSERT(credit_ > 0);
      --credit_;
      char16_t* begin = text_.data_ptr().data();
      begin[written_] = u'\0';
      QString::DataPointer& d = event->data.data_ptr();
      d.d = static_cast<QTypedArrayData<char16_t>*>(text_.data_ptr().d_ptr());
      d.ptr = begin + dataStart_;
      d.size = written_ - dataStart_;
      ++written_;
    } else {
      event->data.swap(data_);
    }
  }
  dataStart_ = -1;
  dataLines_ = 0;
  named_ = false;
}

template class SseLines<char16_t>;
template class SseLines<char>;

}  // namespace detail

}  // namespace tavro
