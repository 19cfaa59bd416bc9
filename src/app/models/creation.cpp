/*
 * Folds a reply's blocks onto the previous project version and describes the result as a creation.
 * foldAnswer merges the files under the caps and records one change per path, then Creation::of
 * picks a title and kind from the merged project. The preview texts are left out of that step:
 * they are computed on first request and kept in the object that all copies of the creation share.
 */
#include "models/creation.h"

#include "models/ordered_map.h"
#include "models/preview_inline.h"
#include "models/record_lists.h"

namespace tavro {

namespace {

/// Interactive markup or a React root in a file of the given languages.
bool hasAppSignals(const BuildProject& project, std::initializer_list<const char*> languages) {
  // Language and signal must meet in the same file; signals in a file of an unlisted language
  // don't count.
  for (const ProjectFile& file : project.files()) {
    if (isOneOf(file.language(), languages) && file.hasAppSignals()) return true;
  }
  return false;
}

// Tries the entry file's page title, then the first titled HTML file in sorted order. Web stacks
// stop there with an empty title; other stacks take projectTitle.
QString titleOf(const BuildProject& project) {
  if (const ProjectFile* entry = project.entryFile()) {
    if (!entry->pageTitle().isEmpty()) return entry->pageTitle();
  }
  for (const ProjectFile& file : project.sorted()) {
    if (file.language() != QLatin1String("html")) continue;
    if (!file.pageTitle().isEmpty()) return file.pageTitle();
  }
  switch (project.stack()) {
    case ProjectStack::web:
    case ProjectStack::react:
    case ProjectStack::vue:
    case ProjectStack::svelte:
      return {};
    default:
      return projectTitle(project);
  }
}

// Signals turn a site into an app, but only in the languages listed for the stack: a tsx file with
// signals makes a React project an app and leaves a web project a site. Flutter is an app without
// any look at its files.
CreationKind kindOf(const BuildProject& project) {
  const auto appOr = [&project](CreationKind otherwise, std::initializer_list<const char*> languages) {
    return hasAppSignals(project, languages) ? CreationKind::app : otherwise;
  };
  switch (project.stack()) {
    case ProjectStack::web:
      return appOr(CreationKind::site, {"html", "js"});
    case ProjectStack::react:
      return appOr(CreationKind::site, {"html", "js", "jsx", "ts", "tsx"});
    case ProjectStack::vue:
    case ProjectStack::svelte:
      return appOr(CreationKind::site, {"html", "js", "ts", "vue", "svelte"});
    case ProjectStack::flutter:
      return CreationKind::app;
    default:
      return CreationKind::project;
  }
}

}  // namespace

// Both preview caches start unset. Equality compares this pointer, so two creations built from
// identical data are still unequal.
Creation::Creation(Data data) : d_(std::make_shared<const Shared>(Shared{std::move(data), {}, {}})) {}

Creation Creation::of(const BuildProject& project, bool live, QList<FileChange> changes,
                      std::optional<QString> messageId, QString messageKey, int version,
                      std::optional<QString> writing) {
  return Creation({.title = titleOf(project),
                   .kind = kindOf(project),
                   .live = live,
                   .changes = std::move(changes),
                   .messageId = std::move(messageId),
                   .messageKey = std::move(messageKey),
                   .project = project,
                   .version = version,
                   .writing = std::move(writing)});
}

qint64 Creation::writtenLines() const {
  qint64 total = 0;
  for (const FileChange& change : changes()) {
    // A deletion carries the line count of the old file, which nobody wrote: 40 added, 10 modified
    // and 25 deleted lines give 50.
    if (change.kind() != FileChangeKind::deleted) total += change.lines();
  }
  return total;
}

// The reference points into the shared object, so it is valid only while some copy of this
// creation lives.
const QString& Creation::previewDocument() const {
  if (!d_->previewDocument) d_->previewDocument = inlineProject(project());
  return *d_->previewDocument;
}

const QString& Creation::previewSource() const {
  if (!d_->previewSource) {
    switch (project().stack()) {
      case ProjectStack::web:
        d_->previewSource = previewDocument();
        break;
      case ProjectStack::react:
      case ProjectStack::vue:
      case ProjectStack::svelte:
        d_->previewSource = project().filesJson();
        break;
      default:
        // Storing an empty text marks the cache as filled, so the switch runs once for these
        // stacks too.
        d_->previewSource = QString();
        break;
    }
  }
  return *d_->previewSource;
}

std::optional<QString> serverMessageId(const QString& id) {
  if (id.isEmpty() || id.startsWith(QLatin1String("local-"))) return std::nullopt;
  return id;
}

FoldResult foldAnswer(const BuildProject& previous, const AnswerBuild& build, bool live,
                      const std::optional<QString>& messageId, const QString& messageKey, int version) {
  OrderedMap<ProjectFile> files;
  qint64 total = 0;
  // A legacy-only build replaces the whole project, so it starts from no files and a total of 0.
  if (!build.legacyOnly()) {
    for (const ProjectFile& file : previous.files()) {
      files.set(file.path(), file);
      total += file.bytes();
    }
  }
  OrderedMap<FileChange> changes;
  std::optional<QString> writing;

  for (const FileBlock& block : build.blocks()) {
    const QString& path = block.path();
    if (block.deleted()) {
      if (const auto removed = files.take(path)) total -= removed->bytes();
      // Looks in the previous version, not in the merged files: a file that this reply both added
      // and deleted leaves no change at all.
      if (const ProjectFile* old = previous.file(path)) {
        changes.set(path, FileChange({.path = path, .kind = FileChangeKind::deleted, .lines = old->lines()}));
      } else {
        changes.take(path);
      }
      continue;
    }
    ProjectFile file(path, block.content(), block.language());
    const ProjectFile* replaced = files.find(path);
    // Replacing a file doesn't raise the count, so the file cap stops new paths only.
    if (!replaced && files.size() >= kMaxProjectFiles) continue;
    // The replaced file's bytes are given back first. With a total of 1000000, a 60000-byte file
    // replacing one of 50000 gives 1010000 and fits; on a new path it would give 1060000 and be
    // skipped.
    const qint64 next = total + file.bytes() - (replaced ? replaced->bytes() : 0);
    if (next > kMaxProjectBytes) continue;
    total = next;
    const bool open = live && !block.closed();
    if (open) writing = path;
    // The kind is judged against the previous version, so a second block for a new path stays
    // "added", and an old file deleted and then rewritten ends as "modified".
    changes.set(path, FileChange({.path = path,
                                  .kind = previous.contains(path) ? FileChangeKind::modified : FileChangeKind::added,
                                  .lines = file.lines(),
                                  .writing = open}));
    // Comes last because file is moved away here, after its lines and bytes have been read.
    files.set(path, std::move(file));
  }

  // Previous files that the legacy build did not supply are gone from the new version, so they are
  // listed as deletions.
  if (build.legacyOnly()) {
    for (const ProjectFile& file : previous.files()) {
      if (files.contains(file.path())) continue;
      changes.set(file.path(),
                  FileChange({.path = file.path(), .kind = FileChangeKind::deleted, .lines = file.lines()}));
    }
  }
  if (changes.isEmpty()) return {previous, std::nullopt};

  const BuildProject project(files);
  // A legacy build stops being live once it is closed, even if the reply streams on; otherwise the
  // creation is live as long as the reply.
  const bool creationLive = live && (build.legacyOnly() ? !build.closed() : true);
  return {project, Creation::of(project, creationLive, changes.values(), messageId, messageKey, version, writing)};
}

}  // namespace tavro
