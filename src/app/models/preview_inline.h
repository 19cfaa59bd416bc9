#pragma once

#include <QString>

namespace tavro {

class BuildProject;

/// The project's preview as one self-contained HTML document.
QString inlineProject(const BuildProject& project);

}  // namespace tavro
