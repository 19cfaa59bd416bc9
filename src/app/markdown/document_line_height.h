#pragma once
// QML "DocumentLineHeight": gives every line of a TextEdit's document a line
// box of a multiple of its height, as Text's proportional lineHeight does
// (TextEdit has no such property). Kept as the text changes.

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

namespace tavro {

class DocumentLineHeight : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// The TextEdit's `textDocument`.
  Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)
  /// Multiple of the natural line height; 1 keeps it.
  Q_PROPERTY(double lineHeight READ lineHeight WRITE setLineHeight NOTIFY lineHeightChanged)

 public:
  using QObject::QObject;

  QQuickTextDocument* document() const { return document_; }
  void setDocument(QQuickTextDocument* document);
  double lineHeight() const { return lineHeight_; }
  void setLineHeight(double height);

 signals:
  void documentChanged();
  void lineHeightChanged();

 private:
  void apply();

  QPointer<QQuickTextDocument> document_;
  QMetaObject::Connection watch_;
  double lineHeight_ = 1;
  bool applying_ = false;
};

}  // namespace tavro
