/*
 * Starts a command with posix_spawn and reports its output and exit as signals from the Qt event
 * loop. Each output pipe has a notifier that drives readStream until the stream ends, while
 * checkExit learns of the exit through a pidfd or, failing that, a timer. The two are independent,
 * since a background child can hold a pipe open after the interpreter has gone. The interpreter is
 * reaped only in the destructor, so its pid keeps naming the group that killGroup signals.
 */
#include <QtGlobal>

#ifndef Q_OS_WIN

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "device/command_process.h"

extern char** environ;

namespace tavro {

CommandLine commandInterpreter(const QString& command) {
  return {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}};
}

namespace {

constexpr qsizetype kReadChunk = 64 * 1024;
constexpr int kExitPollMs = 20;

QString systemMessage(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Leaves -1 behind, the mark for a closed descriptor that streamsEnded and endStream test, so a
// second call does nothing.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

struct CommandProcess::Impl {
  pid_t pid = -1;
  int fds[2] = {-1, -1};
  QSocketNotifier* readers[2] = {nullptr, nullptr};
  int pidfd = -1;
  QSocketNotifier* exitWatch = nullptr;
  QTimer* exitPoll = nullptr;
};

CommandProcess::CommandProcess(QObject* parent) : QObject(parent), d_(std::make_unique<Impl>()) {}

CommandProcess::~CommandProcess() {
  // The pid is positive only after a successful spawn. Without this test, an object that never
  // started would negate -1 and signal process 1.
  if (d_->pid > 0) {
    // Whatever still runs or holds the streams goes with the command.
    if (!hasExited() || !streamsEnded()) ::kill(-d_->pid, SIGKILL);
    int status = 0;
    // Blocks until the interpreter has exited, then reaps the zombie that checkExit left; a wait
    // interrupted by a signal is repeated.
    while (::waitpid(d_->pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // Notifiers go before the descriptors they watch.
  for (QSocketNotifier* reader : d_->readers) delete reader;
  delete d_->exitWatch;
  for (int& fd : d_->fds) closeFd(fd);
  closeFd(d_->pidfd);
}

std::optional<QString> CommandProcess::start(const CommandLine& line, const QString& workingDirectory) {
  int outPipe[2] = {-1, -1};
  int errPipe[2] = {-1, -1};
  // O_CLOEXEC keeps these descriptors out of other programs started meanwhile. The copies that
  // dup2 makes in the child do not carry the flag, so the command keeps its streams.
  if (::pipe2(outPipe, O_CLOEXEC) != 0) return systemMessage(errno);
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    // Saved first, because the close calls may overwrite errno.
    const int error = errno;
    ::close(outPipe[0]);
    ::close(outPipe[1]);
    return systemMessage(error);
  }

  const QByteArray program = QFile::encodeName(line.program);
  const QByteArray directory = QFile::encodeName(QDir::toNativeSeparators(workingDirectory));
  QList<QByteArray> args{program};
  for (const QString& argument : line.arguments) args.append(argument.toLocal8Bit());
  std::vector<char*> argv;
  // argv points into the byte arrays of `args`, so that list must be complete before this loop and
  // stay unchanged until posix_spawn returns.
  for (QByteArray& argument : args) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  // File actions run in the order they were added: closing everything above descriptor 2 has to
  // follow the dup2 actions, which still need the pipe ends.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawn_file_actions_addchdir_np(&actions, directory.constData());

  // A session of its own makes the command a process group that can be
  // killed whole; signals come back to their defaults (we may ignore SIGPIPE).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signalSet;
  sigemptyset(&signalSet);
  posix_spawnattr_setsigmask(&attributes, &signalSet);
  sigfillset(&signalSet);
  posix_spawnattr_setsigdefault(&attributes, &signalSet);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  const int error = ::posix_spawn(&pid, program.constData(), &actions, &attributes, argv.data(), environ);
  // The parent's write ends are closed next, whether or not the spawn worked: a copy kept open
  // here would prevent the reads from ever seeing the end of the stream.
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  if (error != 0) {
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    // posix_spawn returns its error number instead of setting errno.
    return systemMessage(error);
  }

  d_->pid = pid;
  d_->fds[0] = outPipe[0];
  d_->fds[1] = errPipe[0];
  for (int i = 0; i < 2; ++i) {
    ::fcntl(d_->fds[i], F_SETFL, ::fcntl(d_->fds[i], F_GETFL) | O_NONBLOCK);
    auto* reader = new QSocketNotifier(d_->fds[i], QSocketNotifier::Read, this);
    const Stream stream = i == 0 ? Stream::output : Stream::error;
    connect(reader, &QSocketNotifier::activated, this, [this, stream] { readStream(stream); });
    d_->readers[i] = reader;
  }

  // Exit is seen without reaping (WNOWAIT): the interpreter stays a zombie
  // until we are done, so its process group id cannot be reused meanwhile.
  d_->pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  // A pidfd becomes readable when its process terminates. Where the system call fails, the timer
  // asks every 20 ms instead.
  if (d_->pidfd >= 0) {
    d_->exitWatch = new QSocketNotifier(d_->pidfd, QSocketNotifier::Read, this);
    connect(d_->exitWatch, &QSocketNotifier::activated, this, &CommandProcess::checkExit);
  } else {
    d_->exitPoll = new QTimer(this);
    d_->exitPoll->setInterval(kExitPollMs);
    connect(d_->exitPoll, &QTimer::timeout, this, &CommandProcess::checkExit);
    d_->exitPoll->start();
  }
  return std::nullopt;
}

bool CommandProcess::streamsEnded() const { return d_->fds[0] < 0 && d_->fds[1] < 0; }

void CommandProcess::killGroup() {
  if (d_->pid > 0) ::kill(-d_->pid, SIGKILL);
}

void CommandProcess::closeStreams() {
  for (Stream stream : {Stream::output, Stream::error}) endStream(stream);
}

// Reads at most 64 KiB per activation. The notifier fires again while data remains, so a busy
// stream does not keep the event loop from the other stream or the timers.
void CommandProcess::readStream(Stream stream) {
  const int i = stream == Stream::output ? 0 : 1;
  if (d_->fds[i] < 0) return;
  QByteArray buffer(kReadChunk, Qt::Uninitialized);
  const ssize_t n = ::read(d_->fds[i], buffer.data(), static_cast<size_t>(buffer.size()));
  if (n > 0) {
    buffer.truncate(n);
    emit read(stream, buffer);
    return;
  }
  // The descriptor is non-blocking: nothing to read now, or an interrupted call, is not the end,
  // and the next activation tries again.
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  // The end, or a failure of the stream, which counts as its end.
  endStream(stream);
}

void CommandProcess::endStream(Stream stream) {
  const int i = stream == Stream::output ? 0 : 1;
  if (d_->fds[i] < 0) return;
  // Deleted later: we may be inside the notifier's own signal.
  d_->readers[i]->setEnabled(false);
  d_->readers[i]->deleteLater();
  d_->readers[i] = nullptr;
  // Closed before the signals, so that handlers of the last streamEnded already see streamsEnded()
  // as true.
  closeFd(d_->fds[i]);
  emit streamEnded(stream);
  if (streamsEnded()) emit allStreamsEnded();
}

void CommandProcess::checkExit() {
  if (hasExited()) return;
  siginfo_t info{};
  // With WNOHANG, waitid also returns 0 while the process is still running; si_pid then stays 0,
  // which is why `info` starts zeroed.
  if (::waitid(P_PID, static_cast<id_t>(d_->pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0)
    return;
  // The unreaped zombie keeps the pidfd readable, so an enabled notifier would fire without pause.
  // Deletion is deferred because this may run inside its signal.
  if (d_->exitWatch) {
    d_->exitWatch->setEnabled(false);
    d_->exitWatch->deleteLater();
    d_->exitWatch = nullptr;
  }
  if (d_->exitPoll) {
    d_->exitPoll->stop();
    d_->exitPoll->deleteLater();
    d_->exitPoll = nullptr;
  }
  // An exit with status 3 gives 3; a death by SIGKILL, signal 9, gives 137.
  exitCode_ = info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
  emit exited(*exitCode_);
}

}  // namespace tavro

#endif
