#pragma once
// Server-sent events: the parser of the event stream format and the byte
// decoder in front of it.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <optional>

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

/// Text to events. One parser per stream; chunks may split lines anywhere,
/// CR LF included.
class SseParser {
 public:
  /// The events completed by `chunk`, in order.
  QList<SseEvent> add(QStringView chunk);
  /// The events completed by the end of the input.
  QList<SseEvent> close();

 private:
  void endLine(QStringView line, QList<SseEvent>& out);
  void dispatch(QList<SseEvent>& out);

  QString line_;  // a line still open at the end of the last chunk
  QStringList data_;
  std::optional<QString> eventName_;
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
};

}  // namespace tavro

Q_DECLARE_METATYPE(tavro::SseEvent)
