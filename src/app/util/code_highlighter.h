#pragma once
// Highlighting for a QML TextEdit that shows code as plain text: set
// `document` to the TextEdit's `textDocument`, `language` to a key from
// `languageFor(path)` (or a Markdown fence's word) and `dark` to the theme's
// brightness. The runs of `highlightCode` become character formats of the
// document, so the text itself stays plain.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QSyntaxHighlighter>

#include "util/code_highlight.h"
#include "util/run_highlighter.h"

namespace tavro {

class CodeHighlighter : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The TextEdit's `textDocument`.
  Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)
  /// A language key ("js", "html", "markdown", ...); empty: none.
  Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
  /// The dark palette when true, else the light one.
  Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)

 public:
  explicit CodeHighlighter(QObject* parent = nullptr);

  QQuickTextDocument* document() const { return document_; }
  void setDocument(QQuickTextDocument* document);
  const QString& language() const { return language_; }
  void setLanguage(const QString& language);
  bool dark() const { return dark_; }
  void setDark(bool dark);

  /// `highlightLanguageOf` the path, or the empty text.
  Q_INVOKABLE QString languageFor(const QString& path) const;

 signals:
  void documentChanged();
  void languageChanged();
  void darkChanged();

 private:
  /// New runs for the document's text.
  void recompute();
  /// New runs, and every block formatted again.
  void refresh();

  QPointer<QQuickTextDocument> document_;
  QString language_;
  bool dark_ = false;
  RunHighlighter* highlighter_;
  QMetaObject::Connection contentsConnection_;
};

}  // namespace tavro
