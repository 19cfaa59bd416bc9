/*
 * Picks the localised wording, icon names and panel width with which a creation, its build and its
 * files are shown. These are free functions that keep no state between calls: the result depends
 * on the arguments, and the wording comes from the AppLocalizations passed in. The build texts ask
 * first whether the creation is still live, then what was built or changed. For files,
 * fileTypeIcon sorts a path into a kind and fileIconGlyph turns that kind into an icon name.
 */
#include "chat/creation_texts.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "l10n/app_localizations.h"
#include "models/enum_keys.h"
#include "models/project_paths.h"
#include "l10n/count_format.h"

namespace tavro {

QString creationTitle(const AppLocalizations& l10n, const Creation& creation) {
  if (!creation.title().isEmpty()) return creation.title();
  return creation.kind() == CreationKind::project ? l10n.creationKindProject() : l10n.creationUntitled();
}

QString creationMeta(const AppLocalizations& l10n, const Creation& creation, std::optional<qint64> lines) {
  // A count passed in wins over the creation's own, even when it is 0. Without one, a live
  // creation gives the lines written so far and a finished one its final count.
  const qint64 count = lines.value_or(creation.live() ? creation.writtenLines() : creation.lines());
  if (creation.live()) return l10n.creationWriting(count);
  QString kind;
  switch (creation.kind()) {
    case CreationKind::site: kind = l10n.creationKindSite(); break;
    case CreationKind::app: kind = l10n.creationKindApp(); break;
    case CreationKind::project: kind = l10n.creationKindProject(); break;
  }
  return l10n.creationMeta(kind, count);
}

QString formatBuildDuration(const AppLocalizations& l10n, qint64 ms) {
  // Rounds to whole seconds before splitting off minutes, so 59,500 ms becomes 60 and reads as 1
  // minute 0 seconds, never as 60 seconds. Anything shorter than a second still shows 1.
  const qint64 seconds = std::max<qint64>(1, std::llround(double(ms) / 1000.0));
  if (seconds >= 60) return l10n.durationMinutes(seconds / 60, seconds % 60);
  return l10n.durationSeconds(seconds);
}

QString buildStatusLabel(const AppLocalizations& l10n, const Creation& creation) {
  // Version 0 counts as a first build too; from version 2 on the label speaks of changes and the
  // kind no longer matters.
  const bool first = creation.version() <= 1;
  if (creation.live()) {
    if (!first) return l10n.buildApplyingChanges();
    switch (creation.kind()) {
      case CreationKind::project: return l10n.buildCreatingProject();
      case CreationKind::app: return l10n.buildCreatingApp();
      case CreationKind::site: return l10n.buildCreatingSite();
    }
  }
  if (!first) return l10n.buildChangesApplied();
  switch (creation.kind()) {
    case CreationKind::project: return l10n.buildProjectReady();
    case CreationKind::app: return l10n.buildAppReady();
    case CreationKind::site: break;
  }
  return l10n.buildSiteReady();
}

QString buildFilesLabel(const AppLocalizations& l10n, const Creation& creation) {
  const QList<FileChange>& changes = creation.changes();
  const qint64 n = changes.size();
  if (creation.live()) return l10n.buildFilesWriting(n);
  // True for an empty list as well, so a finished creation without changes takes the first label
  // below with a count of 0. One added and one deleted file match neither test and read as edited.
  const auto all = [&changes](FileChangeKind kind) {
    return std::all_of(changes.begin(), changes.end(), [kind](const FileChange& c) { return c.kind() == kind; });
  };
  if (all(FileChangeKind::added)) return l10n.buildFilesCreated(n);
  if (all(FileChangeKind::deleted)) return l10n.buildFilesDeleted(n);
  return l10n.buildFilesEdited(n);
}

FileIconKind fileTypeIcon(const QString& path) {
  const QString name = path.section(QLatin1Char('/'), -1);
  static const QStringList terminalNames{"Dockerfile", "Makefile", "Procfile", "gradlew", "artisan"};
  // Compared by whole name and case, before the tag is looked at, because these names have no
  // extension to go by.
  if (terminalNames.contains(name)) return FileIconKind::terminal;
  // Runs before the table, so a dotfile such as .eslintrc.json is a document and not a data
  // object. README.md is not equal to README and goes on to its tag.
  if (name.startsWith(QLatin1Char('.')) || name == u"LICENSE" || name == u"README") return FileIconKind::document;
  const QString tag = fileLangOf(name);
  // A plain aggregate on purpose of lifetime: initialised this way, the arrays behind the tag
  // lists live as long as the static table. A constructor taking the list would leave them
  // dangling.
  struct Row {
    std::initializer_list<const char*> tags;
    FileIconKind kind;
  };
  static const Row table[] = {
      {{"html", "vue", "svelte", "astro"}, FileIconKind::markup},
      {{"css", "scss", "sass", "less"}, FileIconKind::stylesheet},
      {{"js", "ts", "tsx"}, FileIconKind::script},
      {{"json", "jsonc"}, FileIconKind::dataObject},
      {{"svg"}, FileIconKind::image},
      {{"md", "mdx", "txt"}, FileIconKind::document},
      {{"php"}, FileIconKind::php},
      {{"dart"}, FileIconKind::mobileBird},
      {{"sql", "prisma"}, FileIconKind::database},
      {{"sh", "bash", "zsh", "ps1", "bat", "cmd"}, FileIconKind::terminal},
      {{"yaml", "yml", "toml", "ini", "cfg", "conf", "properties", "gradle", "xcconfig", "plist"},
       FileIconKind::settings},
      {{"lock", "mod", "sum"}, FileIconKind::lock},
      {{"csv", "tsv"}, FileIconKind::table},
      {{"arb"}, FileIconKind::translation},
  };
  if (tag.isEmpty()) return FileIconKind::generic;
  // No tag stands in two rows, so the order of the rows does not matter; keep it so when adding
  // one.
  for (const Row& row : table)
    for (const char* t : row.tags)
      if (tag == QLatin1String(t)) return row.kind;
  // A tag without a row still gets the code icon when its extension is one that projects use.
  return isProjectExtension(lastExtension(name)) ? FileIconKind::code : FileIconKind::generic;
}

// Kinds may share a glyph: markup, php and code all give "code", script and dataObject both give
// "braces".
QString fileIconGlyph(FileIconKind kind) {
  switch (kind) {
    case FileIconKind::terminal: return QStringLiteral("terminal");
    case FileIconKind::document: return QStringLiteral("fileText");
    case FileIconKind::markup: return QStringLiteral("code");
    case FileIconKind::stylesheet: return QStringLiteral("palette");
    case FileIconKind::script: return QStringLiteral("braces");
    case FileIconKind::dataObject: return QStringLiteral("braces");
    case FileIconKind::image: return QStringLiteral("image");
    case FileIconKind::php: return QStringLiteral("code");
    case FileIconKind::mobileBird: return QStringLiteral("phone");
    case FileIconKind::database: return QStringLiteral("database");
    case FileIconKind::settings: return QStringLiteral("settings");
    case FileIconKind::lock: return QStringLiteral("lock");
    case FileIconKind::table: return QStringLiteral("table");
    case FileIconKind::translation: return QStringLiteral("globe");
    case FileIconKind::code: return QStringLiteral("code");
    case FileIconKind::generic: break;
  }
  return QStringLiteral("file");
}

QString creationKindGlyph(CreationKind kind) {
  switch (kind) {
    case CreationKind::site: return QStringLiteral("globe");
    case CreationKind::app: return QStringLiteral("app");
    case CreationKind::project: break;
  }
  return QStringLiteral("code");
}

QString stackName(const AppLocalizations& l10n, ProjectStack stack) {
  return l10n.creationStack(keyOf(stack));
}

QString runTitle(const AppLocalizations& l10n, ProjectStack stack) {
  const QString name = stackName(l10n, stack);
  // The generic stack is titled without its name; stacks not listed here fall to the local
  // wording, so a new one gets that unless it is given a case.
  switch (stack) {
    case ProjectStack::code: return l10n.stackRunGeneric();
    case ProjectStack::flutter: return l10n.stackRunDevice(name);
    case ProjectStack::laravel:
    case ProjectStack::php:
    case ProjectStack::node: return l10n.stackRunServer(name);
    default: return l10n.stackRunLocal(name);
  }
}

bool browserPreviewed(ProjectStack stack) {
  return stack == ProjectStack::web || stack == ProjectStack::react || stack == ProjectStack::vue ||
         stack == ProjectStack::svelte;
}

QString formatFileSize(const AppLocalizations& l10n, qint64 bytes, const QString& localeName) {
  constexpr qint64 kMegabyte = 1048576;
  if (bytes >= kMegabyte) {
    // From 10 MB on whole megabytes are enough; below that one decimal is shown.
    if (bytes >= 10 * kMegabyte) return l10n.sizeMegabytes(formatCount(std::llround(double(bytes) / kMegabyte), localeName));
    // Counts in tenths so that rounding carries into the whole part: 1,572,864 bytes give 15 and
    // show as 1.5, and one byte under 10 MB gives 100 and shows as 10.0. The separator is the
    // locale's.
    const qint64 tenths = std::llround(double(bytes) * 10 / kMegabyte);
    return l10n.sizeMegabytes(formatCount(tenths / 10, localeName) + QLocale(localeName).decimalPoint() +
                              formatCount(tenths % 10, localeName));
  }
  // Rounds up, so 1,025 bytes show as 2 KB. The clamp lifts an empty file to 1 and keeps 1,048,575
  // bytes at 1023 instead of 1024.
  const qint64 kilobytes = std::clamp<qint64>((bytes + 1023) / 1024, 1, 1023);
  return l10n.sizeKilobytes(formatCount(kilobytes, localeName));
}

QString answerTierText(const AppLocalizations& l10n, const std::optional<QString>& key) {
  // An absent key equals neither literal and, like an unknown one, gets the app's title.
  if (key == u"quick") return l10n.tierQuick();
  if (key == u"complex") return l10n.tierComplex();
  return l10n.appTitle();
}

double creationPanelWidth(double total, double fraction) {
  const double low = 0.35 * total;
  // Leaves 389 for the rest of the width where it can: of 1000 the panel may take 611, not 700.
  // Below about 598 that limit would drop under the 35% minimum, so it is raised to it, since
  // std::clamp is undefined when low exceeds high; a total of 500 gives 175 for any fraction.
  const double high = std::max(low, std::min(0.7 * total, total - 389));
  return std::clamp(total * fraction, low, high);
}

}  // namespace tavro
