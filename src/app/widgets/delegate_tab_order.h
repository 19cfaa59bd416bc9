#pragma once
// Keeps the rows that a list view built in reading order among their
// siblings, so that Tab walks them from top to bottom. A view puts each row
// it builds after the others, wherever the row stands: once the page
// scrolled back up, Tab would jump from the rows above to those below (QML
// "DelegateTabOrder", given the view's contentItem).
// Not `TabOrder`: a view whose delegates its users write cannot place each row.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tavro {

class DelegateTabOrder : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// The item holding the rows (a ListView's contentItem).
  Q_PROPERTY(QQuickItem* content READ content WRITE setContent NOTIFY contentChanged)

 public:
  explicit DelegateTabOrder(QObject* parent = nullptr);

  QQuickItem* content() const { return content_; }
  void setContent(QQuickItem* content);

  /// Restacks the content's children by their place from top to bottom (the
  /// order Tab follows); false when they already stood so.
  static bool restack(QQuickItem* content);

 signals:
  void contentChanged();

 private:
  void schedule();

  QPointer<QQuickItem> content_;
  QMetaObject::Connection connection_;
  bool scheduled_ = false;
};

}  // namespace tavro
