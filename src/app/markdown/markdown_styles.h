#pragma once
// QML's way to the reply style sheet of the theme in force.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "markdown/markdown_style.h"

namespace tavro {

/// The style sheet of the theme in force; notifies when the theme changes.
class MarkdownStyles : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  Q_PROPERTY(tavro::MarkdownStyle current READ current NOTIFY currentChanged)

 public:
  explicit MarkdownStyles(QObject* parent = nullptr);
  MarkdownStyle current() const;

 signals:
  void currentChanged();
};

}  // namespace tavro
