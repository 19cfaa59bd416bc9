#pragma once
// Server-sent events: the parser of the event stream format, over text or
// straight over the stream's UTF-8 bytes.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <string>

#include "models/json.h"

namespace tavro {

struct SseEvent {
  QString event = QStringLiteral("message");  ///< the name; "message" when the stream named none
  QString data;                               ///< the data lines joined with line feeds

  /// The data as a JSON object; an empty object when it is not one.
  Json json() const;
  /// "SseEvent(<name>, <data>)"
  QString toString() const;
  friend bool operator==(const SseEvent&, const SseEvent&) = default;
};

namespace detail {

/// The event stream format over code units: `char16_t` (UTF-16 text) or
/// `char` (UTF-8 bytes). Chunks may split lines anywhere, CR LF and UTF-8
/// sequences included. Lines are read in place in the chunk (only a line cut
/// by a chunk's end is copied), and only the values of "data" and "event"
/// lines are converted to text: the data values of a chunk are written one
/// after another into one buffer that the chunk's events share, so an event
/// allocates nothing of its own; names are kept once for the whole program.
template <typename Unit>
class SseLines {
 public:
  SseLines() = default;
  ~SseLines();
  SseLines(const SseLines&) = delete;
  SseLines& operator=(const SseLines&) = delete;

  QList<SseEvent> add(const Unit* p, qsizetype n);
  QList<SseEvent> close();

 private:
  // The events of a chunk, appended in place (the list's own insert is not
  // inlined and checks more than an append needs).
  using Events = QArrayDataPointer<SseEvent>;

  // Inlined into the loop over a chunk's lines.
  Q_ALWAYS_INLINE void endLine(const Unit* p, qsizetype n, bool inChunk, Events& out);
  Q_ALWAYS_INLINE void addData(const Unit* p, qsizetype n, bool inChunk);
  Q_ALWAYS_INLINE void setName(const Unit* p, qsizetype n, bool inChunk);
  Q_ALWAYS_INLINE void dispatch(Events& out);
  /// Moves the pending event's data out of the chunk's buffer before the
  /// buffer is written again.
  Q_ALWAYS_INLINE void keepData();
  /// The room for the events of a chunk: the last chunk's list when its
  /// reader has let it go, else a new one.
  Events takeEvents(qsizetype room);
  /// Makes `text_` a buffer of at least `n` units that no event shares.
  void takeBuffer(qsizetype n);
  void giveBackCredit();

  std::basic_string<Unit> line_;  // a line still open at the end of the last chunk
  std::basic_string<Unit> name_;  // the last event name as received
  quint64 nameWord_ = 0;          // its first 8 bytes, then zeros
  QString eventName_ = QStringLiteral("message");  // the last name as text, "message" for an empty one
  std::basic_string<Unit> previousName_;  // the one before, and the same as above
  quint64 previousNameWord_ = 0;
  QString previousEventName_ = QStringLiteral("message");
  const QString messageName_ = QStringLiteral("message");
  QString text_;  // the data values of the chunk being parsed; its room is used again
  QString data_;  // the pending event's data once it is not in `text_`
  QArrayDataPointer<SseEvent> lastEvents_;  // what the last add() returned, to be used again
  int credit_ = 0;  // references to `text_` taken ahead for the events of later chunks
  SseEvent* eventsEnd_ = nullptr;   // the end of the room of the events being made
  const Unit* chunkEnd_ = nullptr;  // of the chunk being parsed
  qsizetype written_ = 0;           // the end of what `text_` holds
  qsizetype dataStart_ = -1;        // the pending event's data in `text_`, while there
  qsizetype dataLines_ = 0;
  bool named_ = false;
  bool afterCr_ = false;
  bool started_ = false;
};

}  // namespace detail

/// Text to events. One parser per stream.
class SseParser {
 public:
  /// The events completed by `chunk`, in order.
  QList<SseEvent> add(QStringView chunk) { return lines_.add(chunk.utf16(), chunk.size()); }
  /// The events completed by the end of the input.
  QList<SseEvent> close() { return lines_.close(); }

 private:
  detail::SseLines<char16_t> lines_;
};

/// Bytes to events, decoding UTF-8 tolerantly (a malformed byte becomes
/// U+FFFD): a stream gives the same events however it is cut into chunks.
/// A byte-order mark is dropped only at the very start of the stream.
class SseTransformer {
 public:
  QList<SseEvent> add(QByteArrayView bytes) { return lines_.add(bytes.data(), bytes.size()); }
  QList<SseEvent> close() { return lines_.close(); }

 private:
  detail::SseLines<char> lines_;
};

}  // namespace tavro

Q_DECLARE_TYPEINFO(tavro::SseEvent, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(tavro::SseEvent)
