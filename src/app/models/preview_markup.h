#pragma once
// Pieces of HTML handling shared by the two preview documents: attribute
// lists read and written back, the escapes that keep inlined text inside its
// element, and a replace-every-match loop over a regular expression.

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <utility>

namespace tavro::preview {

/// Lower-cased names in the order first written, each with its value
/// (absent for a name written without one); the first occurrence wins.
class HtmlAttributes {
 public:
  /// Reads the attribute text of a tag (what follows the tag name).
  static HtmlAttributes parse(QStringView text);

  bool has(const QString& name) const;
  /// The value, or nothing when absent or written without value.
  std::optional<QString> value(const QString& name) const;
  void set(const QString& name, const QString& value);
  void remove(const QString& name);
  /// " name" or " name=\"value\"" for each, double quotes written "&quot;".
  QString text() const;

 private:
  QList<std::pair<QString, std::optional<QString>>> entries_;
};

/// "^[a-zA-Z][a-zA-Z0-9+.-]*:": an address with a scheme.
bool hasScheme(QStringView reference);
/// "<link\b([^>]*)>", case-insensitive.
const QRegularExpression& linkTagPattern();
/// "</body\s*>", case-insensitive.
const QRegularExpression& bodyClosePattern();

/// Every "</style" written "<\/style", keeping the letters as written.
QString escapeStyle(const QString& css);
/// Every "</script" written "<\/script", keeping the letters as written.
QString escapeScript(const QString& script);
/// "&" as "&amp;", then the double quote as "&quot;", then "<" as "&lt;".
QString escapeAttribute(const QString& value);

/// The text with each match of the pattern replaced by what `replace` makes
/// of it; text between matches is copied.
QString replaceMatches(const QString& text, const QRegularExpression& pattern,
                       const std::function<QString(const QRegularExpressionMatch&)>& replace);
/// The text with `insertion` placed before the last match of the pattern,
/// else appended.
QString insertBeforeLast(const QString& text, const QRegularExpression& pattern, const QString& insertion);

/// Percent-decoding that fails where a browser's decoder would: a "%" not
/// followed by two hexadecimal digits, or bytes that are not UTF-8.
std::optional<QString> percentDecode(QStringView text);

/// The text before the last "/", or the empty text.
QString dirOf(const QString& path);

}  // namespace tavro::preview
