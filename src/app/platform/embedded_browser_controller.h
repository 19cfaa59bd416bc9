#pragma once
// What a view that embeds pages knows of the embedded browser: the run's
// readiness as the view follows it (a page failure turns the view to its
// fallback for good), and the flag that keeps creation frames inert.

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tavro {

/// Process-wide: set while the creation panel's divider is dragged, so pages
/// under the pointer do not take the drag.
bool creationFramesInert();
void setCreationFramesInert(bool inert);

class EmbeddedBrowserController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// Pending until the run's readiness is known; Unavailable for good once
  /// this view's page failed.
  Q_PROPERTY(Readiness readiness READ readiness NOTIFY readinessChanged)
  /// Mirrors creationFramesInert.
  Q_PROPERTY(bool framesInert READ framesInert WRITE setFramesInert NOTIFY framesInertChanged)

 public:
  enum class Readiness { Pending, Available, Unavailable };
  Q_ENUM(Readiness)

  explicit EmbeddedBrowserController(QObject* parent = nullptr);

  Readiness readiness() const { return readiness_; }
  bool framesInert() const { return creationFramesInert(); }
  void setFramesInert(bool inert) { setCreationFramesInert(inert); }

  /// The view's page could not be made.
  Q_INVOKABLE void pageFailed();

 signals:
  void readinessChanged();
  void framesInertChanged();

 private:
  void setReadiness(Readiness readiness);

  Readiness readiness_ = Readiness::Pending;
};

}  // namespace tavro
