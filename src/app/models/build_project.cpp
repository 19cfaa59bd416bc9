/*
 * Turns a list of files into a shared snapshot with a path index, and derives order, entry page,
 * stack, JSON and totals from it on demand. Results are kept in mutable fields behind the const
 * pointer, so copies of a project share them. Some build on others: entry and filesJson read the
 * sorted list, and the totals add up counts cached in the files.
 */
#include "models/build_project.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

#include "models/answer.h"
#include "models/json.h"

namespace tavro {

// index maps a path to its position in files, so both must be filled together and keep their order
// afterwards.
struct BuildProject::Data {
  QList<ProjectFile> files;
  QHash<QString, qsizetype> index;
  mutable std::optional<QList<ProjectFile>> sorted;
  // The outer optional tells whether the value was computed, the inner one whether there is any. A
  // project without a page is therefore searched once, not on each call.
  mutable std::optional<std::optional<QString>> entry;
  mutable std::optional<ProjectStack> stack;
  mutable std::optional<std::optional<QString>> mainFile;
  mutable std::optional<QString> filesJson;
  mutable std::optional<qint64> lines;
  mutable std::optional<qint64> bytes;
};

ProjectFile::ProjectFile(QString path, QString content, QString language) {
  // Must run before the next statement, which moves the path away.
  if (language.isEmpty()) language = fileLangOf(path);
  d_ = std::make_shared<const Data>(Data{std::move(path), std::move(content), std::move(language), {}, {}, {}, {}});
}

int ProjectFile::lines() const {
  if (!d_->lines) d_->lines = countLines(d_->content);
  return *d_->lines;
}

qint64 ProjectFile::bytes() const {
  if (!d_->bytes) d_->bytes = utf8Length(d_->content);
  return *d_->bytes;
}

const QString& ProjectFile::pageTitle() const {
  if (!d_->pageTitle) d_->pageTitle = extractTitle(d_->content);
  return *d_->pageTitle;
}

// The word boundary makes "<form>" match but not "<format>". Case is ignored, and "ReactDOM"
// counts anywhere in the text, without a tag.
bool ProjectFile::hasAppSignals() const {
  static const QRegularExpression signals_(QStringLiteral(R"(<(input|button|form|select|details|canvas)\b|ReactDOM)"),
                                           QRegularExpression::CaseInsensitiveOption);
  if (!d_->appSignals) d_->appSignals = signals_.match(d_->content).hasMatch();
  return *d_->appSignals;
}

// Given a, b and then a second a, the result is the second a followed by b, with index a=0 and
// b=1.
std::shared_ptr<const BuildProject::Data> BuildProject::make(QList<ProjectFile> files) {
  auto d = std::make_shared<Data>();
  d->index.reserve(files.size());
  d->files.reserve(files.size());
  for (ProjectFile& file : files) {
    const auto it = d->index.constFind(file.path());
    if (it != d->index.cend()) {
      d->files[*it] = std::move(file);
    } else {
      // The size before the append is the new file's position, and the path has to be read before
      // the file is moved.
      d->index.insert(file.path(), d->files.size());
      d->files.append(std::move(file));
    }
  }
  return d;
}

BuildProject::BuildProject() : BuildProject(empty()) {}

BuildProject::BuildProject(const QList<ProjectFile>& files) : d_(make(files)) {}

// The map's keys are ignored; each file is indexed under its own path.
BuildProject::BuildProject(const OrderedMap<ProjectFile>& files) {
  QList<ProjectFile> list;
  list.reserve(files.size());
  for (const auto& entry : files.entries()) list.append(entry.second);
  d_ = make(std::move(list));
}

// The two shared projects have every derived value computed up front, so
// that later reads from any thread only read.
BuildProject BuildProject::warmed(std::shared_ptr<const Data> d) {
  const BuildProject project(std::move(d));
  project.sorted();
  project.entry();
  project.stack();
  project.mainFile();
  project.filesJson();
  project.lines();
  project.bytes();
  // The totals above have already filled the line and byte counts of each file; these two values
  // are kept per file and need their own pass.
  for (const ProjectFile& file : project.files()) {
    file.pageTitle();
    file.hasAppSignals();
  }
  return project;
}

// Each call returns the same snapshot, so projects obtained here compare equal. One constructed
// from an empty list is a separate snapshot and does not.
BuildProject BuildProject::empty() {
  static const BuildProject shared = warmed(make({}));
  return shared;
}

BuildProject BuildProject::single() {
  static const BuildProject shared =
      warmed(make({ProjectFile(QStringLiteral("index.html"), QString(), QStringLiteral("html"))}));
  return shared;
}

bool BuildProject::contains(const QString& path) const { return d_->index.contains(path); }
qsizetype BuildProject::length() const { return d_->files.size(); }
bool BuildProject::isEmpty() const { return d_->files.isEmpty(); }
const QList<ProjectFile>& BuildProject::files() const { return d_->files; }

const ProjectFile* BuildProject::file(const QString& path) const {
  const auto it = d_->index.constFind(path);
  return it == d_->index.cend() ? nullptr : &d_->files.at(*it);
}

QStringList BuildProject::paths() const {
  QStringList out;
  out.reserve(d_->files.size());
  for (const ProjectFile& file : d_->files) out.append(file.path());
  return out;
}

// Sorts a copy, because index holds positions in the original order. Paths that compare equal keep
// their insertion order.
const QList<ProjectFile>& BuildProject::sorted() const {
  if (!d_->sorted) {
    QList<ProjectFile> files = d_->files;
    std::stable_sort(files.begin(), files.end(), [](const ProjectFile& a, const ProjectFile& b) {
      return compareProjectPaths(a.path(), b.path()) < 0;
    });
    d_->sorted = std::move(files);
  }
  return *d_->sorted;
}

const std::optional<QString>& BuildProject::entry() const {
  if (!d_->entry) {
    std::optional<QString> entry;
    if (const auto root = previewRootOf(*this)) {
      entry = underRoot(*root, QStringLiteral("index.html"));
    } else {
      const auto& files = sorted();
      const auto html = std::find_if(files.begin(), files.end(),
                                     [](const ProjectFile& f) { return f.language() == QLatin1String("html"); });
      if (html != files.end()) entry = html->path();
    }
    d_->entry = std::move(entry);
  }
  return *d_->entry;
}

// Null when there is no entry, and also when the entry path names no file in the project.
const ProjectFile* BuildProject::entryFile() const {
  const auto& path = entry();
  return path ? file(*path) : nullptr;
}

ProjectStack BuildProject::stack() const {
  if (!d_->stack) d_->stack = detectStack(*this);
  return *d_->stack;
}

const std::optional<QString>& BuildProject::mainFile() const {
  if (!d_->mainFile) d_->mainFile = stackMainFile(*this);
  return *d_->mainFile;
}

const QString& BuildProject::filesJson() const {
  if (!d_->filesJson) {
    Json object = Json::object();
    for (const ProjectFile& file : sorted()) object[toStd(file.path())] = toStd(file.content());
    // An indent of -1 gives compact output. The replace handler substitutes invalid UTF-8, where
    // the default handler would throw.
    d_->filesJson = fromStd(object.dump(-1, ' ', false, Json::error_handler_t::replace));
  }
  return *d_->filesJson;
}

qint64 BuildProject::lines() const {
  if (!d_->lines) {
    qint64 total = 0;
    for (const ProjectFile& file : d_->files) total += file.lines();
    d_->lines = total;
  }
  return *d_->lines;
}

qint64 BuildProject::bytes() const {
  if (!d_->bytes) {
    qint64 total = 0;
    for (const ProjectFile& file : d_->files) total += file.bytes();
    d_->bytes = total;
  }
  return *d_->bytes;
}

}  // namespace tavro
