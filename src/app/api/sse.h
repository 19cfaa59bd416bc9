#pragma once
// Server-sent events: the parser of the event stream format and the byte
// decoder in front of it.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include "models/json.h"

namespace tavro {

class SseChunkParts;

struct SseEvent {
  QString event = QStringLiteral("message");  ///< the name; "message" when the stream named none
  QString data;                               ///< the data lines joined with line feeds

  /// The data as a JSON object; an empty object when it is not one.
  Json json() const;
  /// "SseEvent(<name>, <data>)"
  QString toString() const;
  friend bool operator==(const SseEvent&, const SseEvent&) = default;
};

/// Text to events. One parser per stream; chunks may split lines anywhere,
/// CR LF included. Lines are read in place in the chunk; an event costs at
/// most the copy of its data (none behind `SseTransformer`), and names are
/// kept once for the whole program.
class SseParser {
 public:
  /// The events completed by `chunk`, in order.
  QList<SseEvent> add(QStringView chunk);
  /// The events completed by the end of the input.
  QList<SseEvent> close();

 private:
  friend class SseTransformer;
  /// `add`; with `parts`, events share the chunk's storage.
  QList<SseEvent> parse(QStringView chunk, SseChunkParts* parts);
  void endLine(QStringView line, bool inChunk, QList<SseEvent>& out);
  QString takeFirstData();
  void dispatch(QList<SseEvent>& out);
  /// Copies a data value still read in place before its chunk goes.
  void keepData();

  QString line_;  // a line still open at the end of the last chunk
  QString data_;  // the data lines so far, joined, once copied
  QStringView firstData_;  // the only data line so far, while in place in the chunk
  bool dataInChunk_ = false;
  qsizetype dataLines_ = 0;
  QString eventName_;  // the name of the pending event, or of the last one
  SseChunkParts* parts_ = nullptr;  // of the chunk being parsed
  bool named_ = false;
  bool afterCr_ = false;
  bool started_ = false;
};

/// Bytes to events: tolerant UTF-8 across chunk boundaries, then the parser.
/// A byte-order mark is dropped only at the very start of the stream.
class SseTransformer {
 public:
  SseTransformer();
  QList<SseEvent> add(QByteArrayView bytes);
  QList<SseEvent> close();

 private:
  QStringDecoder decoder_;
  SseParser parser_;
  QString text_;  // the decoded chunk, shared by its events; its room is used again
};

}  // namespace tavro

Q_DECLARE_TYPEINFO(tavro::SseEvent, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(tavro::SseEvent)
