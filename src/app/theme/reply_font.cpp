/*
 * Converts a reply font to its key and back through keyOf and fromKey.
 */
#include "theme/reply_font.h"

namespace tavro {

QString replyFontKey(ReplyFont font) { return keyOf(font); }

std::optional<ReplyFont> replyFontFromKey(const QString& key) { return fromKey<ReplyFont>(key); }

}  // namespace tavro
