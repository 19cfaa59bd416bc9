#pragma once
// The live preview of a web creation as one self-contained HTML document:
// the entry page with every reference to another project file (style sheets,
// scripts, images, icons, media, CSS url() values) replaced by the file's
// content or a data: address. The embedded browser then loads nothing from
// the project by address. Inlining never fails: a reference that does not
// name a project file stays as written.

#include <QString>
#include <QStringList>
#include <optional>

namespace tavro {

class BuildProject;
class ProjectFile;

/// The project's preview as one self-contained HTML document.
QString inlineProject(const BuildProject& project);

/// "data:<type>;base64,<the content's UTF-8 bytes in Base64>", the type
/// chosen by the file's language tag.
QString dataUri(const ProjectFile& file);

/// One inlining run over the entry page.
class Inliner {
 public:
  Inliner(const BuildProject& project, const ProjectFile& entry);
  QString run();

  /// The project file a reference from `baseDir` names, or null: references
  /// with a scheme, "//", "#", or climbing above the root name none; the
  /// query and fragment are cut off and the rest percent-decoded.
  static const ProjectFile* resolve(const BuildProject& project, const QString& baseDir,
                                    const std::optional<QString>& reference);
  /// The CSS with every url() that names a project file replaced by the
  /// file's data address.
  static QString cssUrls(const BuildProject& project, const QString& directory, const QString& css);

 private:
  QString inlineLinks(const QString& html) const;
  QString inlineScripts(const QString& html);
  QString inlineMedia(const QString& html) const;

  const BuildProject& project_;
  const ProjectFile& entry_;
  QString baseDir_;
  /// Inlined scripts that had `defer`, in document order.
  QStringList deferred_;
};

}  // namespace tavro
