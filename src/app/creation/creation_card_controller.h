#pragma once
// What a reply's creation card shows: the creation's title, summary, stack,
// publication and accessible label. The message view places it; it calls back
// only to open the creation.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

#include "creation/creation_view_base.h"

namespace tavro {

class CreationCardController : public CreationViewBase {
  Q_OBJECT
  QML_ELEMENT
  /// creationTitle.
  Q_PROPERTY(QString title READ title NOTIFY changed)
  /// creationMeta.
  Q_PROPERTY(QString meta READ meta NOTIFY changed)
  /// The project's stack key.
  Q_PROPERTY(QString stack READ stack NOTIFY changed)
  /// The TavroIcon name of the creation's kind.
  Q_PROPERTY(QString kindGlyph READ kindGlyph NOTIFY changed)
  /// A project draws its code glyph one pixel larger.
  Q_PROPERTY(bool projectKind READ projectKind NOTIFY changed)
  /// A publication exists for the creation.
  Q_PROPERTY(bool published READ published NOTIFY changed)
  /// The card's one accessible label.
  Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY changed)

 public:
  explicit CreationCardController(QObject* parent = nullptr) : CreationViewBase(parent) {}

  QString title() const;
  QString meta() const;
  QString stack() const;
  QString kindGlyph() const;
  bool projectKind() const { return creation() && creation()->kind() == CreationKind::project; }
  bool published() const;
  QString accessibleLabel() const;
};

}  // namespace tavro
