#pragma once
// A text that only grows, shared by its versions: each version is a length
// over one buffer, and appending to the longest version writes into the
// buffer's spare room (reserved geometrically), so a version costs what it
// adds, not what came before. Characters below a version's length are never
// written again, so two versions over the same buffer agree on their common
// prefix without a comparison. Appending to a shorter version, or past the
// room, moves to a new buffer.
//
// The buffer is a QString sized to its room: its units past a version's
// length belong to longer versions or are not written yet, so only
// `view()` (or `buffer()` with `size()`) may be read. QML passes a version
// along as the value type `growingText` (a reply's prose to its Markdown
// view) and never sees the buffer.

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace tavro {

class GrowingText {
  Q_GADGET
  QML_VALUE_TYPE(growingText)

  /// Code units in this version.
  Q_PROPERTY(int length READ length CONSTANT)

 public:
  GrowingText() = default;
  /// A whole text as one version, without copying it (no room: the first
  /// append moves to a buffer of its own).
  explicit GrowingText(const QString& whole);

  qsizetype size() const { return size_; }
  int length() const { return int(size_); }
  bool isEmpty() const { return size_ == 0; }
  /// This version's text; valid while this version (or a copy) lives.
  QStringView view() const;
  /// The shared buffer: only its first `size()` units are this version's.
  const QString& buffer() const;
  /// This version as a QString of its own size: the buffer itself when it
  /// holds nothing more, else a copy.
  QString toString() const;

  /// Grows this version by `chars`.
  void append(QStringView chars);
  /// This version in a buffer without spare room (the buffer itself when it
  /// has none), for a text that is done growing.
  GrowingText squeezed() const;
  /// The first `n` units as a version over the same buffer (no copy).
  GrowingText prefix(qsizetype n) const;

  /// Whether this version begins `other`: at once when both share a buffer.
  bool isPrefixOf(const GrowingText& other) const;
  /// Both share a buffer (so the shorter begins the longer).
  bool sharesBufferWith(const GrowingText& other) const { return buffer_ == other.buffer_ && buffer_; }

  /// Equal texts (at once for the same version of one buffer).
  bool operator==(const GrowingText& other) const;

 private:
  struct Buffer;
  std::shared_ptr<Buffer> buffer_;
  qsizetype size_ = 0;
};

}  // namespace tavro

Q_DECLARE_METATYPE(tavro::GrowingText)
