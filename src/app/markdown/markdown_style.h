#pragma once
// The reply style sheet: how Markdown looks in one theme. Built once per
// theme (brightness, reply font, letter spacing) and then taken from a cache,
// because the view is drawn again for every step of a streaming reply.
// QML reads the current one from the singleton "MarkdownStyles"
// (markdown_styles.h).

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <memory>

#include "theme/tavro_theme.h"

namespace tavro {

struct MarkdownSheet {
  TextStyle body;
  TextStyle code;
  std::array<TextStyle, 6> headings;
  QColor ink, muted, link, accent, subtle, line;
};

class MarkdownStyle {
  Q_GADGET
  QML_VALUE_TYPE(markdownStyle)

  /// Paragraphs, list markers and table cells: the reading style of the reply font.
  Q_PROPERTY(QFont bodyFont READ bodyFont CONSTANT)
  /// Line heights as multiples of the font size.
  Q_PROPERTY(double bodyLineHeight READ bodyLineHeight CONSTANT)
  Q_PROPERTY(QFont codeFont READ codeFont CONSTANT)
  Q_PROPERTY(double codeLineHeight READ codeLineHeight CONSTANT)
  Q_PROPERTY(double headingLineHeight READ headingLineHeight CONSTANT)
  /// Text, quoted text, links, quote bars, code surfaces and hairlines.
  Q_PROPERTY(QColor ink READ ink CONSTANT)
  Q_PROPERTY(QColor muted READ muted CONSTANT)
  Q_PROPERTY(QColor link READ link CONSTANT)
  Q_PROPERTY(QColor accent READ accent CONSTANT)
  Q_PROPERTY(QColor subtle READ subtle CONSTANT)
  Q_PROPERTY(QColor line READ line CONSTANT)
  /// Code blocks: padding on every side and corner radius.
  Q_PROPERTY(double codePadding READ codePadding CONSTANT)
  Q_PROPERTY(double codeRadius READ codeRadius CONSTANT)

 public:
  MarkdownStyle() = default;
  explicit MarkdownStyle(std::shared_ptr<const MarkdownSheet> sheet) : d_(std::move(sheet)) {}

  const MarkdownSheet& sheet() const;
  QFont bodyFont() const { return sheet().body.font(); }
  double bodyLineHeight() const { return sheet().body.height; }
  QFont codeFont() const { return sheet().code.font(); }
  double codeLineHeight() const { return sheet().code.height; }
  double headingLineHeight() const { return 1.3; }
  QColor ink() const { return sheet().ink; }
  QColor muted() const { return sheet().muted; }
  QColor link() const { return sheet().link; }
  QColor accent() const { return sheet().accent; }
  QColor subtle() const { return sheet().subtle; }
  QColor line() const { return sheet().line; }
  double codePadding() const { return 14; }
  double codeRadius() const { return 12; }
  /// Heading 1 to 6 (other levels read as 6).
  Q_INVOKABLE QFont headingFont(int level) const;

  bool operator==(const MarkdownStyle& other) const { return d_ == other.d_; }

 private:
  std::shared_ptr<const MarkdownSheet> d_;
};

/// The style sheet of a theme, from the cache or built and stored.
MarkdownStyle tavroMarkdownStyle(const TavroThemeData& theme);
/// How many style sheets were built since start (for tests).
int markdownStyleBuilds();

}  // namespace tavro

Q_DECLARE_METATYPE(tavro::MarkdownStyle)
