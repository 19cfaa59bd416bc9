#pragma once
// A creation is the project version that one assistant reply made: every file
// of that version, what the reply changed, and while it streams the file it
// is writing. Folding a reply's blocks onto the previous version gives the
// next one; versions share the files they did not change.

#include <QList>
#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "models/answer.h"
#include "models/build_project.h"
#include "models/enum_keys.h"

namespace tavro {

enum class CreationKind { site, app, project };
enum class FileChangeKind { added, modified, deleted };

template <>
struct EnumKeys<CreationKind> {
  static constexpr std::array<std::pair<CreationKind, std::string_view>, 3> table{
      {{CreationKind::site, "site"}, {CreationKind::app, "app"}, {CreationKind::project, "project"}}};
};
template <>
struct EnumKeys<FileChangeKind> {
  static constexpr std::array<std::pair<FileChangeKind, std::string_view>, 3> table{
      {{FileChangeKind::added, "added"}, {FileChangeKind::modified, "modified"}, {FileChangeKind::deleted, "deleted"}}};
};

/// What a reply did to one path, judged against the previous version.
class FileChange {
 public:
  struct Data {
    QString path;
    FileChangeKind kind = FileChangeKind::added;
    /// The new file's lines; for a deletion, the lines the file had.
    int lines = 0;
    /// The file's block is still open in a streaming reply.
    bool writing = false;
    bool operator==(const Data&) const = default;
  };
  explicit FileChange(Data data) : d_(std::move(data)) {}

  const QString& path() const { return d_.path; }
  FileChangeKind kind() const { return d_.kind; }
  int lines() const { return d_.lines; }
  bool writing() const { return d_.writing; }

  bool operator==(const FileChange&) const = default;

 private:
  Data d_;
};

/// One version of a conversation's project. Copies share one object, and two
/// creations are equal only when they are the same object; the preview
/// document and source are computed on first use, once per object.
class Creation {
 public:
  struct Data {
    /// May be empty: the views then show a fallback word.
    QString title;
    CreationKind kind = CreationKind::site;
    /// The reply that made it is still streaming.
    bool live = false;
    /// One entry per path, in the order paths were first touched.
    QList<FileChange> changes;
    /// The server id of the message that made it.
    std::optional<QString> messageId;
    /// The local key of that message.
    QString messageKey;
    BuildProject project = BuildProject::single();
    /// From 1, in conversation order.
    int version = 1;
    /// The file still being written while the reply streams.
    std::optional<QString> writing;
  };
  explicit Creation(Data data);
  /// Title and kind chosen from the project.
  static Creation of(const BuildProject& project, bool live, QList<FileChange> changes,
                     std::optional<QString> messageId, QString messageKey, int version, std::optional<QString> writing);

  const QString& title() const { return d_->data.title; }
  CreationKind kind() const { return d_->data.kind; }
  const BuildProject& project() const { return d_->data.project; }
  bool live() const { return d_->data.live; }
  const QList<FileChange>& changes() const { return d_->data.changes; }
  const std::optional<QString>& writing() const { return d_->data.writing; }
  int version() const { return d_->data.version; }
  const std::optional<QString>& messageId() const { return d_->data.messageId; }
  const QString& messageKey() const { return d_->data.messageKey; }
  qint64 lines() const { return project().lines(); }
  /// Lines of the files this reply wrote (deletions left out).
  qint64 writtenLines() const;
  /// The self-contained preview page of the project.
  const QString& previewDocument() const;
  /// What the preview shows, compared between two finished creations to
  /// decide whether the preview must reload: the preview document for a web
  /// project, the files as JSON for React, Vue and Svelte, else empty.
  const QString& previewSource() const;

  /// The same object.
  bool operator==(const Creation& other) const { return d_ == other.d_; }

 private:
  struct Shared {
    Data data;
    mutable std::optional<QString> previewDocument;
    mutable std::optional<QString> previewSource;
  };
  std::shared_ptr<const Shared> d_;
};

/// The project after a reply, and the creation it made, if any.
struct FoldResult {
  BuildProject project;
  std::optional<Creation> creation;
};

/// Caps of every version.
constexpr qsizetype kMaxProjectFiles = 60;
constexpr qint64 kMaxProjectBytes = 1048576;

/// Applies a reply's blocks to the previous project. A block over the caps is
/// skipped; a reply that changes nothing gives the previous project and no
/// creation.
FoldResult foldAnswer(const BuildProject& previous, const AnswerBuild& build, bool live,
                      const std::optional<QString>& messageId, const QString& messageKey, int version);

/// The id when it is a server's (not empty, not "local-..."), else nothing.
std::optional<QString> serverMessageId(const QString& id);

}  // namespace tavro
