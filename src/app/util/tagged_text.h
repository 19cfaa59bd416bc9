#pragma once
// Catalog texts with tagged spans, such as "<terms>Terms of Service</terms>"
// or "sent to <b>{0}</b>": the spans become links or bold parts of a Qt
// styled text. A value from outside put into such a text goes through
// `escapeTaggedValue` first, so that it can never open or close a tag; every
// text is escaped again when the styled text is made.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace tavro {

struct TaggedSpan {
  QString tag;  ///< empty: plain text
  QString text;
  bool operator==(const TaggedSpan&) const = default;
};

/// "&", "<" and ">" as entities.
QString escapeTaggedValue(const QString& value);
/// The spans of a tagged text: "<name>…</name>" with the same name, the
/// shortest match, possibly across lines; the three entities are decoded.
QList<TaggedSpan> taggedSpans(const QString& text);
/// Qt styled text: a span whose tag is in `links` links to "tag:<name>", a
/// `b` span not in `links` is bold in `boldColor`, other spans plain.
QString taggedStyledText(const QString& text, const QStringList& links, const QColor& boldColor);

/// QML singleton "TaggedTextFormat" over `taggedStyledText`.
class TaggedTextFormat : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
 public:
  using QObject::QObject;
  Q_INVOKABLE QString styled(const QString& text, const QStringList& links, const QColor& boldColor) const {
    return taggedStyledText(text, links, boldColor);
  }
  /// The text without its tags, for screen readers.
  Q_INVOKABLE QString plain(const QString& text) const;
};

}  // namespace tavro
