#include "theme/reply_font.h"

namespace tavro {

QString replyFontKey(ReplyFont font) {
  switch (font) {
    case ReplyFont::serif: return QStringLiteral("serif");
    case ReplyFont::sans: return QStringLiteral("sans");
    case ReplyFont::system: return QStringLiteral("system");
    case ReplyFont::legible: return QStringLiteral("legible");
  }
  return QStringLiteral("serif");
}

std::optional<ReplyFont> replyFontFromKey(const QString& key) {
  for (ReplyFont f : {ReplyFont::serif, ReplyFont::sans, ReplyFont::system, ReplyFont::legible})
    if (replyFontKey(f) == key) return f;
  return std::nullopt;
}

}  // namespace tavro
