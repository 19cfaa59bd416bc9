#pragma once
// One command started through the platform's command interpreter, in a
// process group of its own so that it can be stopped with everything it
// started. Both output streams are read until they end, independently of the
// exit of the interpreter.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace tavro {

/// A program and its arguments.
struct CommandLine {
  QString program;
  QStringList arguments;
};

/// The interpreter line for one command: /bin/sh -c here, cmd /c on Windows.
CommandLine commandInterpreter(const QString& command);

class CommandProcess : public QObject {
  Q_OBJECT

 public:
  enum class Stream { output, error };

  explicit CommandProcess(QObject* parent = nullptr);
  /// Kills what is left of the group and reaps the interpreter.
  ~CommandProcess() override;

  /// Starts `line` in `workingDirectory` with the program's environment and
  /// the null device as input. Gives the system's message when it could not start.
  std::optional<QString> start(const CommandLine& line, const QString& workingDirectory);

  bool hasExited() const { return exitCode_.has_value(); }
  std::optional<int> exitCode() const { return exitCode_; }
  bool streamsEnded() const;

  /// Kills every process of the command's group.
  void killGroup();
  /// Stops reading; what the command writes afterwards is lost.
  void closeStreams();

 signals:
  void read(tavro::CommandProcess::Stream stream, const QByteArray& bytes);
  /// One stream reached its end (or was closed).
  void streamEnded(tavro::CommandProcess::Stream stream);
  /// Both streams have ended.
  void allStreamsEnded();
  /// The interpreter exited; a death by signal reports 128 plus the signal.
  void exited(int code);

 private:
  void readStream(Stream stream);
  void endStream(Stream stream);
  void checkExit();

  struct Impl;
  std::unique_ptr<Impl> d_;
  std::optional<int> exitCode_;
};

}  // namespace tavro
