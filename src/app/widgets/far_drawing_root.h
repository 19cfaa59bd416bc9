#pragma once
// The scene graph merges what a list draws into a few draws only while its
// coordinates, taken from the list's scrolled content, stay within a million
// pixels: past that (a conversation of a few megabytes of text) every piece is
// drawn on its own, with a buffer and a program variant of its own, a few
// megabytes more for as long as the program runs. An item that moves while it
// draws much becomes an origin of its own, with small coordinates again. This
// makes the target such an item: after a frame that showed it grown or moved
// while it lies far down its list, it touches the target's transform (its
// transform origin, which moves nothing at scale 1 without rotation).
// QML "FarDrawingRoot", used by the message list.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace tavro {

class FarDrawingRoot : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// The item made an origin of its own once it lies far down its list.
  Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)

 public:
  /// How far from the scrolled content's origin (in pixels, either way) an
  /// item counts as far: half the distance at which merging stops.
  static constexpr qreal kFar = 500000;

  explicit FarDrawingRoot(QObject* parent = nullptr);

  QQuickItem* target() const { return target_; }
  void setTarget(QQuickItem* target);

  /// Whether `item` reaches further than kFar from the origin of the content
  /// of the nearest Flickable around it (else of its window's content).
  static bool isFar(const QQuickItem* item);

 signals:
  void targetChanged();

 private:
  void rewire();
  /// The target changed: look again after the next frame, which holds it.
  void changed();
  void afterFrame();

  QPointer<QQuickItem> target_;
  QPointer<QQuickWindow> window_;
  QList<QMetaObject::Connection> connections_;
  QMetaObject::Connection frame_;
};

}  // namespace tavro
