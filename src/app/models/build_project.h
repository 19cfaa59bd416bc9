#pragma once
// One version of a creation's files. A project is an immutable snapshot held
// behind a shared pointer: copies are one reference count, and two projects
// are equal only when they are the same snapshot, which is how a fold knows
// the project it was built on. Values derived from the files are computed on
// first use, once per snapshot; files are shared between successive versions,
// so their line and byte counts are computed once as well. Snapshots are
// meant for one thread (the first use of a derived value is not locked).

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "models/ordered_map.h"
#include "models/project_paths.h"
#include "models/project_stack.h"

namespace tavro {

/// One file of a project.
class ProjectFile {
 public:
  /// An empty language becomes `fileLangOf` of the path.
  ProjectFile(QString path, QString content, QString language = {});

  const QString& path() const { return d_->path; }
  const QString& content() const { return d_->content; }
  const QString& language() const { return d_->language; }
  /// `countLines` of the content, computed once.
  int lines() const;
  /// UTF-8 length of the content, computed once.
  qint64 bytes() const;
  /// `extractTitle` of the content, computed once.
  const QString& pageTitle() const;
  /// Interactive markup (input, button, form, select, details, canvas) or a
  /// React root in the content, checked once.
  bool hasAppSignals() const;

  /// The same file object (its counts shared), not merely equal texts.
  bool sameAs(const ProjectFile& other) const { return d_ == other.d_; }
  bool operator==(const ProjectFile& other) const {
    return d_ == other.d_ ||
           (d_->path == other.d_->path && d_->language == other.d_->language && d_->content == other.d_->content);
  }

 private:
  struct Data {
    QString path;
    QString content;
    QString language;
    mutable std::optional<int> lines;
    mutable std::optional<qint64> bytes;
    mutable std::optional<QString> pageTitle;
    mutable std::optional<bool> appSignals;
  };
  std::shared_ptr<const Data> d_;
};

class BuildProject {
 public:
  /// The shared empty project.
  BuildProject();
  /// The files in order; a later file with the path of an earlier one
  /// replaces it in its place. The list is copied.
  explicit BuildProject(const QList<ProjectFile>& files);
  explicit BuildProject(const OrderedMap<ProjectFile>& files);

  /// One shared project without files.
  static BuildProject empty();
  /// One shared project holding an empty "index.html".
  static BuildProject single();

  /// The file at the path, or null; valid while the project lives.
  const ProjectFile* file(const QString& path) const;
  const ProjectFile* operator[](const QString& path) const { return file(path); }
  bool contains(const QString& path) const;
  qsizetype length() const;
  bool isEmpty() const;
  bool isNotEmpty() const { return !isEmpty(); }
  /// In insertion order.
  const QList<ProjectFile>& files() const;
  QStringList paths() const;

  /// The files in `compareProjectPaths` order.
  const QList<ProjectFile>& sorted() const;
  /// The document a preview starts from: "index.html" of the preview root,
  /// else the first HTML file in path order.
  const std::optional<QString>& entry() const;
  const ProjectFile* entryFile() const;
  ProjectStack stack() const;
  /// The file the code view opens first; nothing only for an empty project.
  const std::optional<QString>& mainFile() const;
  /// {"path":"content",...} in path order, without blanks between tokens.
  const QString& filesJson() const;
  qint64 lines() const;
  qint64 bytes() const;

  /// The same snapshot.
  bool operator==(const BuildProject& other) const { return d_ == other.d_; }

 private:
  struct Data;
  explicit BuildProject(std::shared_ptr<const Data> d) : d_(std::move(d)) {}
  static std::shared_ptr<const Data> make(QList<ProjectFile> files);
  static BuildProject warmed(std::shared_ptr<const Data> d);

  std::shared_ptr<const Data> d_;
};

}  // namespace tavro
