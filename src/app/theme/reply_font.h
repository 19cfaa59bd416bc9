#pragma once
// The font in which assistant replies are set; travels as its key.

#include <QString>
#include <optional>

#include "models/user.h"  // ReplyFont, shared with the account record

namespace tavro {

QString replyFontKey(ReplyFont font);
std::optional<ReplyFont> replyFontFromKey(const QString& key);

}  // namespace tavro
