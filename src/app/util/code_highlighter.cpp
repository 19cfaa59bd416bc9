/*
 * Turns a change of text, language or palette into fresh colour runs for one text document. The
 * setters ignore an unchanged value, else store it, go through refresh and then emit their signal;
 * an edit of the text reaches recompute directly through contentsChange. Without a document the
 * values are only kept, and setDocument applies them later.
 */
#include "util/code_highlighter.h"

#include <QTextCharFormat>
#include <QTextDocument>
#include <algorithm>

namespace tavro {

CodeHighlighter::CodeHighlighter(QObject* parent) : QObject(parent), highlighter_(new RunHighlighter(this)) {}

void CodeHighlighter::setDocument(QQuickTextDocument* document) {
  if (document_ == document) return;
  // Edits of the old text must no longer trigger recompute; on the first call the connection is
  // empty and nothing happens.
  disconnect(contentsConnection_);
  document_ = document;
  QTextDocument* text = document ? document->textDocument() : nullptr;
  if (text) {
    // Before the highlighter's own connection, so that new runs are ready
    // when it formats the changed blocks.
    contentsConnection_ = connect(text, &QTextDocument::contentsChange, this, &CodeHighlighter::recompute);
  }
  highlighter_->setDocument(text);
  refresh();
  emit documentChanged();
}

void CodeHighlighter::setLanguage(const QString& language) {
  if (language_ == language) return;
  language_ = language;
  refresh();
  emit languageChanged();
}

void CodeHighlighter::setDark(bool dark) {
  if (dark_ == dark) return;
  dark_ = dark;
  refresh();
  emit darkChanged();
}

QString CodeHighlighter::languageFor(const QString& path) const {
  return highlightLanguageOf(path).value_or(QString());
}

void CodeHighlighter::recompute() {
  const QTextDocument* text = highlighter_->document();
  if (!text) return;
  highlighter_->setRuns(highlightCode(
      text->toPlainText(), language_.isEmpty() ? std::nullopt : std::optional(language_), CodePalette::forDark(dark_)));
}

void CodeHighlighter::refresh() {
  if (!highlighter_->document()) return;
  recompute();
  highlighter_->rehighlight();
}

}  // namespace tavro

#include "moc_code_highlighter.cpp"
