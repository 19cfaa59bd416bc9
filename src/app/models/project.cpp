/*
 * Builds a project from decoded JSON and makes edited copies of it. The edit works on a copy of
 * the stored data, so the project it starts from stays as it was.
 */
#include "models/project.h"

namespace tavro {

Project Project::fromJson(const Json& value) {
  const Json& count = field(value, "files_count");
  return Project({.id = asString(field(value, "id")),
                  .name = asString(field(value, "name")),
                  .description = asString(field(value, "description")),
                  .instructions = asString(field(value, "instructions")),
                  .files = attachmentsFrom(field(value, "files")),
                  // Only a JSON number counts; a text does not.
                  .filesCount = count.is_number() ? asIntOrNull(count) : std::nullopt,
                  .updatedAt = asDate(field(value, "updated_at")),
                  .sharedWithOrganization = flagOrNull(field(value, "shared_with_organization")).value_or(false),
                  .owned = flagOrNull(field(value, "owned")).value_or(true)});
}

// An unset change keeps the old value, so a description is cleared by passing an empty text, not
// by leaving it out.
Project Project::copyWith(const Changes& c) const {
  Data d = d_;
  if (c.description) d.description = *c.description;
  if (c.files) {
    // The count follows the new list: with 12 stored and three files given it becomes 3, and an
    // empty list makes fileTotal 0.
    d.files = *c.files;
    d.filesCount = d.files.size();
  }
  if (c.instructions) d.instructions = *c.instructions;
  if (c.name) d.name = *c.name;
  if (c.sharedWithOrganization) d.sharedWithOrganization = *c.sharedWithOrganization;
  return Project(std::move(d));
}

qint64 Project::fileTotal() const {
  if (!d_.files.isEmpty()) return d_.files.size();
  return d_.filesCount.value_or(0);
}

}  // namespace tavro
