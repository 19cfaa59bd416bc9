#pragma once
// A decoration beside a block of a reply: a quote bar or a list marker.

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tavro {

/// A quote bar or a list marker beside a block, placed from the start edge.
class MarkdownDecoration {
  Q_GADGET
  QML_VALUE_TYPE(markdownDecoration)

  /// True for a list marker, false for a quote bar.
  Q_PROPERTY(bool marker MEMBER marker CONSTANT)
  /// Distance from the start edge of the view.
  Q_PROPERTY(double x MEMBER x CONSTANT)
  Q_PROPERTY(double width MEMBER width CONSTANT)
  /// The marker's text ("•", "3.").
  Q_PROPERTY(QString text MEMBER text CONSTANT)
  /// How far a bar reaches above and below its block (through the gaps of one quote).
  Q_PROPERTY(double extendAbove MEMBER extendAbove CONSTANT)
  Q_PROPERTY(double extendBelow MEMBER extendBelow CONSTANT)

 public:
  bool marker = false;
  double x = 0;
  double width = 0;
  QString text;
  double extendAbove = 0;
  double extendBelow = 0;

  bool operator==(const MarkdownDecoration&) const = default;
};

}  // namespace tavro

Q_DECLARE_METATYPE(tavro::MarkdownDecoration)
