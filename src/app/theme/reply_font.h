#pragma once
// The font of assistant replies is part of the account's appearance; these
// read and write its key for the theme.

#include <QString>
#include <optional>

#include "models/user.h"

namespace tavro {

QString replyFontKey(ReplyFont font);
std::optional<ReplyFont> replyFontFromKey(const QString& key);

}  // namespace tavro
