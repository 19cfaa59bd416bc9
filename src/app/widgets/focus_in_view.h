#pragma once
// Keeps the control that the keyboard moved the focus to inside the visible
// part of a Flickable (QML "FocusInView", placed in the Flickable or ListView
// it scrolls). Only focus that follows a key press counts: a click never
// scrolls, so a tile clicked at the list's edge stays where it was. A
// control at least as tall as the view is left where it is (a selection
// area as tall as the list takes the focus for Ctrl+A). While that control
// keeps the focus, it stays in view as the content above it settles (a
// reply still being uncovered grows), until a click or the wheel moves on.

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tavro {

class FocusInView : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT

  /// The Flickable whose content holds the controls; the parent by default.
  Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)
  /// Room kept between the control and the view's edge.
  Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY marginChanged)

 public:
  explicit FocusInView(QQuickItem* parent = nullptr);

  QQuickItem* flickable() const;
  void setFlickable(QQuickItem* flickable);
  qreal margin() const { return margin_; }
  void setMargin(qreal margin);

  /// The content position that shows `control` (a descendant of the
  /// flickable's content), or the current one when it shows already, does
  /// not belong to the view or is too tall to show whole.
  qreal contentYShowing(QQuickItem* control) const;

 signals:
  void flickableChanged();
  void marginChanged();
  /// The view was scrolled to show a control.
  void moved();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& data) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watch(QQuickWindow* window);
  void focusMoved();
  void watchContent();
  void keepInView(QQuickItem* control);

 private slots:
  /// Brings the followed control back into view once its layout settled.
  void contentMoved();

 private:
  QPointer<QQuickItem> flickable_;
  QPointer<QQuickWindow> window_;
  QMetaObject::Connection focusConnection_;
  QMetaObject::Connection contentConnection_;
  /// The control the keyboard moved to, kept in view while it has the focus.
  QPointer<QQuickItem> followed_;
  bool recheckQueued_ = false;
  qreal margin_ = 8;
  /// The last input was a key, not a pointer.
  bool keyboard_ = false;
};

}  // namespace tavro
