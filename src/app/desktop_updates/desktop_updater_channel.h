#pragma once
// The application program's end of the host's updater channel
// "com.brintel.tavro/desktop_updater": one method call, one reply.

#include <qcoro/qcorotask.h>

#include <QString>
#include <QVariant>
#include <stdexcept>

namespace tavro {

/// An error reply of the host: a code and a message.
class DesktopChannelError : public std::runtime_error {
 public:
  DesktopChannelError(QString code, QString message)
      : std::runtime_error((code + u' ' + message).toStdString()), code_(std::move(code)), message_(std::move(message)) {}
  const QString& code() const { return code_; }
  const QString& message() const { return message_; }

 private:
  QString code_;
  QString message_;
};

/// No host answers the channel (no host implementation, or an older host).
class DesktopChannelMissing : public std::runtime_error {
 public:
  DesktopChannelMissing() : std::runtime_error("canal natif absent") {}
};

class DesktopUpdaterChannel {
 public:
  static constexpr const char* kName = "com.brintel.tavro/desktop_updater";
  virtual ~DesktopUpdaterChannel() = default;
  /// The success value; throws DesktopChannelError for an error reply and
  /// DesktopChannelMissing when no handler answers (or the method is not implemented).
  virtual QCoro::Task<QVariant> invoke(QString method, QVariant arguments) = 0;
};

/// This program on Linux: no host program serves the channel.
class AbsentDesktopUpdaterChannel : public DesktopUpdaterChannel {
 public:
  QCoro::Task<QVariant> invoke(QString method, QVariant arguments) override;
};

}  // namespace tavro
