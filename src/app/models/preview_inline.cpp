// Stand-in until the inliner lands: the entry page as written, so a
// single-page project previews and linked files are simply not loaded.
#include "models/preview_inline.h"

#include "models/build_project.h"

namespace tavro {

QString inlineProject(const BuildProject& project) {
  const ProjectFile* entry = project.entryFile();
  return entry ? entry->content() : QString();
}

}  // namespace tavro
