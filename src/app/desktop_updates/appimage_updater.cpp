/*
 * Replaces an AppImage on disk with a newer release and restarts it. A release passes the address,
 * digest, signature and version checks first, then is streamed into a hidden temporary file beside
 * the target, verified as a whole, made executable and renamed over the target. The temporary
 * file's path is what links the stages: download returns it only after verification, and install
 * takes it over. Whichever stage fails removes that file before the exception goes on. The
 * relaunch is a separate last step that the caller triggers.
 */
#include "appimage_updater.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <filesystem>
#include <system_error>

#include "appimage_fetch.h"
#include "updates/desktop_updates.h"
#include "updates/platform_updater.h"
#include "update_verification.h"
#include "util/async.h"

namespace tavro {

namespace {

// Waits for the old process, then replaces itself with the new file. The
// process id and the path arrive as arguments: nothing is spliced into the text.
const char kRelaunchScript[] =
    "pid=\"$1\"; shift\n"
    "i=0\n"
    "while [ \"$i\" -lt 300 ]; do\n"
    "  if [ -r \"/proc/$pid/status\" ]; then\n"
    "    grep -q '^State:[[:space:]]*Z' \"/proc/$pid/status\" 2>/dev/null && break\n"
    "  else\n"
    "    kill -0 \"$pid\" 2>/dev/null || break\n"
    "  fi\n"
    "  sleep 0.1\n"
    "  i=$((i + 1))\n"
    "done\n"
    "exec \"$1\"\n";

// The error_code overload does not throw on a failed removal, so cleanup cannot replace the
// exception being reported.
void removeQuietly(const QString& file) {
  std::error_code ignored;
  std::filesystem::remove(std::filesystem::path(file.toStdString()), ignored);
}

}  // namespace

// "1.5.0+12" becomes 1, 5, 0, 12 and beats "1.5.0+9" on the last number. Equal versions give
// false, and a part that is not a number counts as 0.
bool isNewerVersion(const QString& candidate, const QString& running) {
  const auto parts = [](const QString& version) {
    const QString trimmed = version.trimmed();
    const qsizetype plus = trimmed.indexOf(u'+');
    QList<qint64> numbers;
    for (const QString& part : trimmed.left(plus < 0 ? trimmed.size() : plus).split(u'.'))
      numbers.append(part.toLongLong());
    while (numbers.size() < 3) numbers.append(0);
    // Without a "+" the build is 0, so "1.5.0" is older than "1.5.0+1".
    numbers.append(plus < 0 ? 0 : trimmed.mid(plus + 1).toLongLong());
    return numbers;
  };
  QList<qint64> a = parts(candidate);
  QList<qint64> b = parts(running);
  // The build number stays last whatever the count of dotted parts.
  const qint64 buildA = a.takeLast();
  const qint64 buildB = b.takeLast();
  while (a.size() < b.size()) a.append(0);
  while (b.size() < a.size()) b.append(0);
  a.append(buildA);
  b.append(buildB);
  return a > b;
}

AppImageUpdater::AppImageUpdater(QString appimage, QString publicKey, QString runningVersion, qint64 maxBytes)
    : appimage_(std::move(appimage)),
      publicKey_(std::move(publicKey)),
      runningVersion_(std::move(runningVersion)),
      maxBytes_(maxBytes) {}

QString AppImageUpdater::targetPath() const {
  std::error_code error;
  // Resolving links makes the later rename replace the real file and not a symbolic link that
  // points to it.
  const std::filesystem::path resolved = std::filesystem::canonical(std::filesystem::path(appimage_.toStdString()), error);
  if (error) return appimage_;
  return QString::fromStdString(resolved.string());
}

// The update routes' rule: https with a host; plain http only on the
// loopback of tests. No store address leads to an AppImage.
bool AppImageUpdater::isAllowedUrl(const QUrl& url) { return isUpdateUriAllowed(url, QStringLiteral("linux")); }

void AppImageUpdater::removeStalePartials() const {
  const QFileInfo target(targetPath());
  // Must stay in step with the name built in createTemporaryFile, for example
  // ".App.AppImage.update-4312-9af03c": process id in decimal, then a random number in
  // hexadecimal.
  const QString prefix = u'.' + target.fileName() + QStringLiteral(".update-");
  // Nine digits at most keep the process id within an int, and eight hexadecimal digits hold the
  // 32-bit random number.
  static const QRegularExpression rest(QStringLiteral("^([0-9]{1,9})-[0-9a-f]{1,8}$"));
  const QDir dir = target.absoluteDir();
  // The names start with a dot, so without QDir::Hidden none would be listed.
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
    if (!name.startsWith(prefix)) continue;
    const QRegularExpressionMatch match = rest.match(name.mid(prefix.size()));
    if (!match.hasMatch()) continue;
    // Signal 0 only probes for the process. ESRCH alone proves it is gone; EPERM means it exists
    // under another user, so the file stays. Zero is excluded because kill would take it as the
    // caller's own process group.
    const pid_t pid = static_cast<pid_t>(match.captured(1).toInt());
    // A running process (ours, or one another user owns) may still be writing it.
    if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    removeQuietly(dir.filePath(name));
  }
}

QString AppImageUpdater::createTemporaryFile() const {
  const QFileInfo target(targetPath());
  const QString name = QStringLiteral(".%1.update-%2-%3")
                           .arg(target.fileName())
                           .arg(QCoreApplication::applicationPid())
                           .arg(QString::number(QRandomGenerator::system()->generate(), 16));
  // Same directory as the target, so that the final rename does not cross file systems.
  const QString path = target.absolutePath() + QDir::separator() + name;
  QFile file(path);
  // NewOnly fails if the name already exists, so another file is never overwritten. The empty file
  // reserves the name until fetch reopens it, and an unwritable directory is reported before any
  // network traffic.
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    throw DesktopUpdateException(QStringLiteral("not_writable"), file.errorString());
  return path;
}

QCoro::Task<> AppImageUpdater::update(AppImageRelease release, UpdateProgress progress) {
  const QString file = co_await download(std::move(release), std::move(progress));
  co_await install(file);
}

QCoro::Task<QString> AppImageUpdater::download(AppImageRelease release, UpdateProgress progress) {
  // The refusals that need only the release's description come first, before a file is created or
  // a byte requested.
  if (!isAllowedUrl(release.url)) throw DesktopUpdateException(QStringLiteral("bad_url"), release.url.toString());
  const QString signature = release.signature.value_or(QString()).trimmed();
  const QString digest = release.sha256.value_or(QString()).trimmed();
  // Digest and signature are both mandatory; the size may be absent.
  if (signature.isEmpty() || digest.isEmpty())
    throw DesktopUpdateException(QStringLiteral("verification"), QStringLiteral("signature ou empreinte absente"));
  const QString version = release.version.value_or(QString()).trimmed();
  if (version.isEmpty() || !isNewerVersion(version, runningVersion_))
    throw DesktopUpdateException(QStringLiteral("verification"),
                                 QStringLiteral("version %1 non plus récente que %2").arg(version, runningVersion_));
  // A download killed midway left its file behind: gone before the next one.
  removeStalePartials();
  const QString file = createTemporaryFile();
  // Any failure removes the temporary file, then passes on unchanged.
  std::exception_ptr failure;
  try {
    co_await fetch(release, file, std::move(progress));
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) throw DesktopUpdateException(QStringLiteral("download"), in.errorString());
    // Mapped rather than copied: the bytes are read once, by the digest and the signature.
    const qint64 size = in.size();
    // An empty file cannot be mapped and is passed on as an empty view. The mapping belongs to
    // `in`, so `bytes` must not be used after it closes.
    const uchar* mapped = size > 0 ? in.map(0, size) : nullptr;
    QByteArray copy;
    // Fallback when the file cannot be mapped: the whole content goes into memory.
    if (size > 0 && !mapped) copy = in.readAll();
    const QByteArrayView bytes = mapped ? QByteArrayView(reinterpret_cast<const char*>(mapped), size)
                                        : QByteArrayView(copy);
    try {
      // The refusal is rethrown under the code "verification", so callers deal with a single
      // exception type for it.
      verifyUpdateBytes(bytes, digest, release.size, signature, publicKey_);
    } catch (const UpdateVerificationException& refused) {
      throw DesktopUpdateException(QStringLiteral("verification"), refused.text());
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    removeQuietly(file);
    std::rethrow_exception(failure);
  }
  co_return file;
}

QCoro::Task<> AppImageUpdater::fetch(AppImageRelease release, QString file, UpdateProgress progress) {
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw DesktopUpdateException(QStringLiteral("download"), out.errorString());
  // Declared after `out` and before the fetcher: locals are destroyed in reverse order, so the
  // fetcher goes before the two objects it points to.
  QNetworkAccessManager network;
  AppImageFetch fetcher(&network, &out, {release.size, maxBytes_, firstByte_, idle_}, std::move(progress));
  fetcher.start(release.url);
  // Resumed from the event loop, never inside the fetch's own signal: the
  // fetch is destroyed when this coroutine goes on.
  Wakeup finished;
  QObject::connect(&fetcher, &AppImageFetch::finished, &fetcher, [&finished] { finished.fire(); });
  // The fetch may already have ended inside start(), before the connection above existed; without
  // this the wait would not end.
  if (fetcher.done()) finished.fire();
  co_await finished;
  // Flushes the buffered bytes, which download reads back through a second QFile.
  out.close();
  if (fetcher.failure()) throw *fetcher.failure();
}

QCoro::Task<> AppImageUpdater::install(QString file) {
  std::exception_ptr failure;
  try {
    const QString chmod = QStandardPaths::findExecutable(QStringLiteral("chmod"), {QStringLiteral("/usr/bin"),
                                                                                   QStringLiteral("/bin")});
    QProcess process;
    process.start(chmod.isEmpty() ? QStringLiteral("/bin/chmod") : chmod, {QStringLiteral("755"), file});
    if (!process.waitForStarted())
      throw DesktopUpdateException(QStringLiteral("install"), QStringLiteral("chmod : ") + process.errorString());
    Wakeup done;
    QObject::connect(&process, &QProcess::finished, &process, [&done] { done.fire(); });
    QObject::connect(&process, &QProcess::errorOccurred, &process, [&done](QProcess::ProcessError error) {
      if (error == QProcess::Crashed || error == QProcess::FailedToStart) done.fire();
    });
    // The process may have ended before the handlers were connected, in which case its signal is
    // already past.
    if (process.state() == QProcess::NotRunning) done.fire();
    co_await done;
    // The exit code means something only after a normal exit, so the status is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
      throw DesktopUpdateException(QStringLiteral("install"),
                                   QStringLiteral("chmod : ") + QString::fromLocal8Bit(process.readAllStandardError()));
    std::error_code error;
    // On one file system the rename swaps the name in a single step: the target is the old file or
    // the new one, never a partial one. The running process keeps the old file it has open.
    std::filesystem::rename(std::filesystem::path(file.toStdString()), std::filesystem::path(targetPath().toStdString()),
                            error);
    if (error) throw DesktopUpdateException(QStringLiteral("install"), QString::fromStdString(error.message()));
  } catch (const DesktopUpdateException&) {
    failure = std::current_exception();
  } catch (const std::exception& other) {
    failure = std::make_exception_ptr(DesktopUpdateException(QStringLiteral("install"), QString::fromUtf8(other.what())));
  }
  if (failure) {
    removeQuietly(file);
    std::rethrow_exception(failure);
  }
}

// "tavro-update" fills the shell's $0, so the pid is $1 and, after the shift, the path is. The
// loop makes at most 300 waits of 0.1 s, about 30 seconds, then starts the file even if the pid is
// still there. A zombie counts as ended.
bool AppImageUpdater::startRelaunch(qint64 pid, const QString& appimage) {
  return QProcess::startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(kRelaunchScript),
                                                             QStringLiteral("tavro-update"), QString::number(pid),
                                                             appimage});
}

// The shell must be started first, as it waits for this process's id. QCoreApplication::exit only
// asks the event loop to stop, so this function still returns to its caller.
void AppImageUpdater::relaunchAndExit(const QString& appimage) {
  if (!startRelaunch(QCoreApplication::applicationPid(), appimage))
    throw DesktopUpdateException(QStringLiteral("install"), QStringLiteral("/bin/sh ne démarre pas"));
  if (exit_)
    exit_();
  else
    QCoreApplication::exit(0);
}

}  // namespace tavro
