#pragma once
// The program's characteristic text styles.

#include <QColor>
#include <QFont>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

#include "theme/reply_font.h"

namespace tavro {

/// One text style. Sizes are logical pixels; `height` is the line height as a
/// multiple of the size (0: the font's own). Variable-font axes are kept for
/// callers that read them; the font itself is the nearest static weight.
struct TextStyle {
  QString family;
  QStringList fallbacks;
  double size = 14;
  int weight = 0;  // 0: none of its own (inherits the regular weight)
  double height = 0;
  double letterSpacing = 0;
  bool italic = false;
  std::optional<QColor> color;  // none: inherits the surrounding colour
  QList<QPair<QString, double>> variations;

  QFont font() const;
};

namespace TavroText {

/// Negative letter spacing for display and serif type; off for Arabic.
bool tightLetterSpacing();
void setTightLetterSpacing(bool tight);

TextStyle display(const QColor& color, double size);
TextStyle serif(const QColor& color, double size, int weight = 500, bool italic = false);
TextStyle mono(double size, std::optional<QColor> color = std::nullopt, double height = 1.6);
TextStyle reading(const QColor& color, ReplyFont font = ReplyFont::serif, double size = 16.5);

/// The platform's standard interface font family.
QString systemFamily();

}  // namespace TavroText

}  // namespace tavro
