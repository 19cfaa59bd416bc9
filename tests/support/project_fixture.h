#pragma once
// Small projects written inline in tests.

#include <QStringList>

#include "models/build_project.h"

namespace tavro::test {

/// A project from entries "path::content".
inline BuildProject projectOf(const QStringList& entries) {
  QList<ProjectFile> files;
  for (const QString& entry : entries) {
    const qsizetype cut = entry.indexOf(QLatin1String("::"));
    files.append(ProjectFile(entry.left(cut), entry.mid(cut + 2)));
  }
  return BuildProject(files);
}

}  // namespace tavro::test
