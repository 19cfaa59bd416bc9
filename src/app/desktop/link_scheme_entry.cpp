/*
 * Registers the program as the user's handler for `tavro` links. registerLinkScheme() picks the
 * path to launch, has the desktop entry written, and only then asks xdg-mime to make that entry
 * the default. If the entry cannot be written, xdg-mime is not run.
 */
#include "desktop/link_scheme_entry.h"
#include "util/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace tavro {

namespace {

constexpr const char* kDesktopEntryName = "tavro.desktop";

/// One argument of an Exec line: quoted, with the characters that the
/// quoting reserves escaped, then escaped again as the file's string value.
QString desktopExecArgument(const QString& path) {
  QString quoted;
  for (QChar c : path) {
    // Two layers of escaping, in this order: `$` becomes `\$` here, and the doubling below turns
    // it into `\\$`. A single backslash ends as four.
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
      quoted += QLatin1Char('\\');
    quoted += c;
  }
  // A percent sign starts a field code in an Exec line, so a literal one is doubled: `100%`
  // becomes `100%%`.
  quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
  quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

QString linkSchemeEntryText(const QString& executable) {
  QString safe = executable;
  // A line break in the path would end the Exec value and start a new line of the entry.
  safe.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Tavro\n"
             "Exec=%1 %u\n"
             "Terminal=false\n"
             "NoDisplay=true\n"
             "MimeType=x-scheme-handler/tavro;\n")
      .arg(desktopExecArgument(safe));
}

std::optional<QString> writeLinkSchemeEntry(const QString& executable) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
  if (folder.isEmpty() || !QDir().mkpath(folder)) return std::nullopt;
  const QString path = QDir(folder).filePath(QString::fromLatin1(kDesktopEntryName));
  // QSaveFile writes to a temporary file and replaces the entry only on commit(), so a failed
  // write leaves an earlier entry intact.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return std::nullopt;
  file.write(linkSchemeEntryText(executable).toUtf8());
  if (!file.commit()) return std::nullopt;
  return path;
}

void registerLinkScheme() {
  if (!qEnvironmentVariable("FLATPAK_ID").isEmpty()) return;
  // An AppImage runs from a temporary mount: the entry points at the image.
  const QString image = qEnvironmentVariable("APPIMAGE");
  const QString executable = image.isEmpty() ? QCoreApplication::applicationFilePath() : image;
  if (executable.isEmpty() || !writeLinkSchemeEntry(executable)) {
    qCDebug(lcDesktop, "Schéma tavro non enregistré");
    return;
  }
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  // The entry is already written at this point; without the tool only the default is left unset.
  if (tool.isEmpty()) return;
  // Detached, so the start of the program does not wait for the tool and its result is not seen.
  QProcess::startDetached(tool, {QStringLiteral("default"), QString::fromLatin1(kDesktopEntryName),
                                 QStringLiteral("x-scheme-handler/tavro")});
}

}  // namespace tavro
