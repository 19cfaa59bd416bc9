#pragma once
// Catalog messages with a few words marked by simple tags: "<b>…</b>" for
// bold, named tags ("<terms>…</terms>") for links. A tag runs, as briefly as
// possible, to the closing tag of the same name; tags do not nest (a tag's
// content is shown as written). Values from outside (an e-mail address) are
// escaped before the message is formatted, so they can never form a tag.
// QML singleton "TaggedTexts" for TaggedText.qml.

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "markdown/inline_text.h"

namespace tavro {

/// The spans of a tagged text: tags named in `linkTags` become links whose
/// target is the tag name, "b" (when not a link) bold, any other tag plain.
InlineText parseTaggedText(const QString& text, const QStringList& linkTags);

/// A value made safe to put inside a tagged message: it reads the same once
/// parsed but cannot open or close a tag.
QString escapeTaggedValue(const QString& value);

class TaggedTexts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit TaggedTexts(QObject* parent = nullptr) : QObject(parent) {}

  Q_INVOKABLE tavro::InlineText parse(const QString& text, const QStringList& linkTags) const {
    return parseTaggedText(text, linkTags);
  }
  Q_INVOKABLE QString escape(const QString& value) const { return escapeTaggedValue(value); }
};

}  // namespace tavro
