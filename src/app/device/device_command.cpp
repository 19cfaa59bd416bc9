/*
 * Runs one shell command and turns its output and exit code into a tool result. Both streams of a
 * CommandProcess pass through a decoder each into one shared log, in the order their bytes are
 * read. The coroutine waits first for the interpreter to exit, under the time limit, then for the
 * streams to end, under the grace period.
 */
#include "device/device_command.h"

#include <QCoro/QCoroSignal>
#include <QTimer>
#include <memory>

#include "device/command_process.h"

namespace tavro {

DeviceCommandLog::DeviceCommandLog(DeviceOutputCallback onOutput, qsizetype limit)
    : onOutput_(std::move(onOutput)), limit_(limit) {}

void DeviceCommandLog::add(const QString& piece) {
  if (piece.isEmpty() || cut_) return;
  // The limit counts UTF-8 bytes, not characters: "é" counts as 2. The cut marker itself is not
  // counted, so the final text can be slightly longer than the limit.
  const qsizetype size = piece.toUtf8().size();
  if (bytes_ + size <= limit_) {
    text_ += piece;
    bytes_ += size;
  } else {
    text_ += QStringLiteral("\n[… journal tronqué à 200 Ko]");
    cut_ = true;
  }
  // The callback receives the whole log so far, not the new piece. Once the log is cut, add
  // returns early and the callback is not called again.
  if (onOutput_) onOutput_(text_);
}

QString Utf8StreamDecoder::finish() {
  if (state.remainingChars == 0) return {};
  state.clear();
  return QString(QChar::ReplacementCharacter);
}

QString deviceCommandOutput(const QString& log, bool interrupted, std::chrono::milliseconds timeLimit) {
  QString output = log;
  if (interrupted) {
    if (!output.isEmpty()) output += u'\n';
    // Whole seconds, rounded down: a limit of 1500 ms is shown as 1 s.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeLimit).count();
    output += QStringLiteral("[commande interrompue après ") + QString::number(seconds) + QStringLiteral(" s]");
  }
  if (output.trimmed().isEmpty()) return QStringLiteral("(aucune sortie)");
  return output;
}

QCoro::Task<DeviceToolResult> runDeviceCommand(Json input, std::optional<QString> workspacePath,
                                               DeviceOutputCallback onOutput, DeviceCommandLimits limits) {
  const QString command = asStringOrNull(field(input, "command")).value_or(QString()).trimmed();
  if (command.isEmpty()) co_return DeviceToolResult::ofError(QStringLiteral("commande vide"));
  if (!workspacePath || workspacePath->isEmpty())
    co_return DeviceToolResult::ofError(
        QStringLiteral("aucun dossier de travail ouvert : impossible de lancer la commande"));

  auto process = std::make_unique<CommandProcess>();
  DeviceCommandLog log(std::move(onOutput));
  // One decoder per stream: a character split between two reads must be completed by bytes of its
  // own stream, not by whatever the other one delivered in between.
  Utf8StreamDecoder decoders[2];
  const auto index = [](CommandProcess::Stream stream) { return stream == CommandProcess::Stream::output ? 0 : 1; };
  QObject::connect(process.get(), &CommandProcess::read, process.get(),
                   [&](CommandProcess::Stream stream, const QByteArray& bytes) {
                     log.add(decoders[index(stream)].decode(bytes));
                   });
  QObject::connect(process.get(), &CommandProcess::streamEnded, process.get(),
                   [&](CommandProcess::Stream stream) { log.add(decoders[index(stream)].finish()); });

  if (const auto failure = process->start(commandInterpreter(command), *workspacePath))
    co_return DeviceToolResult::ofError(QStringLiteral("commande impossible à lancer : ") + *failure);

  // Both waits end through the process's own signals: at the limit the group
  // is killed (so the interpreter exits), after the grace the streams are closed.
  bool interrupted = false;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &limit, [&] {
    interrupted = true;
    process->killGroup();
  });
  // A signal already emitted would never wake the wait, so the state is tested first; the same
  // holds for the streams below.
  if (!process->hasExited()) {
    limit.start(limits.timeLimit);
    co_await qCoro(process.get(), &CommandProcess::exited);
    limit.stop();
  }

  QTimer grace;
  grace.setSingleShot(true);
  // closeStreams emits allStreamsEnded, which ends the wait below even if a process outside the
  // group still holds a pipe.
  QObject::connect(&grace, &QTimer::timeout, &grace, [&] {
    process->killGroup();
    process->closeStreams();
  });
  if (!process->streamsEnded()) {
    grace.start(limits.streamGrace);
    co_await qCoro(process.get(), &CommandProcess::allStreamsEnded);
    grace.stop();
  }
  // A non-zero exit or an interruption is still an output result, not an error; an interpreter
  // killed at the limit reports 137.
  co_return DeviceToolResult::ofOutput(deviceCommandOutput(log.text(), interrupted, limits.timeLimit),
                                       process->exitCode());
}

}  // namespace tavro
