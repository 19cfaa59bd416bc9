#pragma once
// The font in which assistant replies are set; travels as its key.

#include <QString>
#include <optional>

namespace tavro {

enum class ReplyFont { serif, sans, system, legible };

QString replyFontKey(ReplyFont font);
std::optional<ReplyFont> replyFontFromKey(const QString& key);

}  // namespace tavro
