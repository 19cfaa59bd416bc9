/*
 * Keeps one proportional line height on all blocks of a text document: a new document, a new
 * factor and later edits all end in apply(), which merges the format over the whole text.
 */
#include "markdown/document_line_height.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace tavro {

void DocumentLineHeight::setDocument(QQuickTextDocument* document) {
  if (document == document_) return;
  // The old document may live on, so its edits must stop reaching apply().
  QObject::disconnect(watch_);
  document_ = document;
  if (document_ && document_->textDocument())
    watch_ = connect(document_->textDocument(), &QTextDocument::contentsChanged, this, &DocumentLineHeight::apply);
  apply();
  emit documentChanged();
}

void DocumentLineHeight::setLineHeight(double height) {
  if (height == lineHeight_) return;
  lineHeight_ = height;
  apply();
  emit lineHeightChanged();
}

void DocumentLineHeight::apply() {
  QTextDocument* text = document_ ? document_->textDocument() : nullptr;
  if (!text || applying_) return;
  // Setting the format changes the contents again.
  applying_ = true;
  QTextBlockFormat format;
  // Proportional heights are percentages: a factor of 1.5 becomes 150.
  format.setLineHeight(lineHeight_ * 100, QTextBlockFormat::ProportionalHeight);
  QTextCursor all(text);
  all.select(QTextCursor::Document);
  all.mergeBlockFormat(format);
  applying_ = false;
}

}  // namespace tavro

#include "moc_document_line_height.cpp"
