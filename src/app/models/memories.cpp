/*
 * Builds memory records and announced memory changes from JSON, falling back to defaults for
 * missing fields.
 */
#include "models/memories.h"

namespace tavro {

Memory Memory::fromJson(const Json& value) {
  return Memory({.id = asString(field(value, "id")),
                 .content = asString(field(value, "content")),
                 .createdAt = asDate(field(value, "created_at")),
                 .updatedAt = asDate(field(value, "updated_at"))});
}

Memory Memory::copyWith(const Changes& changes) const {
  Data d = d_;
  // Only the content can change; an empty text replaces it too.
  if (changes.content) d.content = *changes.content;
  return Memory(std::move(d));
}

MemoryUpdate MemoryUpdate::fromJson(const Json& value) {
  // Only an absent or null action becomes "save".
  return MemoryUpdate({.action = asString(field(value, "action"), QStringLiteral("save")),
                       .content = asStringOrNull(field(value, "content"))});
}

}  // namespace tavro
