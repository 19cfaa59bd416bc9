#pragma once
// The run_command tool: runs one command line in the linked folder through
// the platform's command interpreter, with a time limit and a bounded log.

#include <QString>
#include <QStringDecoder>
#include <chrono>

#include "device/device_runner_base.h"

namespace tavro {

struct DeviceCommandLimits {
  std::chrono::milliseconds timeLimit{std::chrono::seconds(120)};
  /// How long the output streams may stay open once the interpreter exited
  /// (a background child can hold them); then the group is killed.
  std::chrono::milliseconds streamGrace{std::chrono::seconds(2)};
};

/// Bytes of output kept, in UTF-8.
inline constexpr qsizetype kDeviceLogLimit = 204800;

/// The shared log of both output streams: pieces are kept whole while the
/// total stays within the limit; the first piece that would pass it is
/// dropped, the cut marker is appended and nothing more is kept.
class DeviceCommandLog {
 public:
  explicit DeviceCommandLog(DeviceOutputCallback onOutput = {}, qsizetype limit = kDeviceLogLimit);
  void add(const QString& piece);
  const QString& text() const { return text_; }
  bool cut() const { return cut_; }

 private:
  DeviceOutputCallback onOutput_;
  qsizetype limit_;
  qsizetype bytes_ = 0;
  bool cut_ = false;
  QString text_;
};

/// A stateful UTF-8 decoder for one stream: malformed bytes become U+FFFD, a
/// leading byte-order mark is kept, and a sequence cut off at the end of the
/// stream gives U+FFFD.
class Utf8StreamDecoder : public QStringDecoder {
 public:
  Utf8StreamDecoder() : QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom) {}
  QString finish();
};

/// The text sent for a finished run: the log, the interruption note, or
/// "(aucune sortie)" when that is blank.
QString deviceCommandOutput(const QString& log, bool interrupted, std::chrono::milliseconds timeLimit);

QCoro::Task<DeviceToolResult> runDeviceCommand(Json input, std::optional<QString> workspacePath,
                                               DeviceOutputCallback onOutput, DeviceCommandLimits limits = {});

}  // namespace tavro
