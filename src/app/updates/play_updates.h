#pragma once
// The store's in-app update service as the Android update route reaches it:
// the state of an update and the operations that start or finish one. The
// route's decisions (which update to start, what to open when the service
// cannot help) live in `PlatformUpdater`; this is only the seam to the store.

#include <qcoro/qcorotask.h>

#include <QString>
#include <stdexcept>

namespace tavro {

enum class PlayAvailability {
  none,
  available,
  /// An update the program itself started is still running.
  inProgress,
};

struct PlayUpdateState {
  PlayAvailability availability = PlayAvailability::none;
  bool immediateAllowed = false;
  bool flexibleAllowed = false;
  /// A flexible update finished downloading and waits to be installed.
  bool downloaded = false;
};

enum class PlayResult { success, denied, failed };

/// A failure of the store's service: its code and message.
class PlayUpdateException : public std::runtime_error {
 public:
  PlayUpdateException(QString code, QString message);
  const QString& code() const { return code_; }
  const QString& message() const { return message_; }

 private:
  QString code_;
  QString message_;
};

class PlayUpdates {
 public:
  virtual ~PlayUpdates() = default;
  /// Throws `PlayUpdateException`.
  virtual QCoro::Task<PlayUpdateState> updateState() = 0;
  virtual QCoro::Task<PlayResult> startImmediateUpdate() = 0;
  /// `success` once the package is downloaded.
  virtual QCoro::Task<PlayResult> startFlexibleUpdate() = 0;
  /// Installs a downloaded flexible update; the program restarts.
  virtual QCoro::Task<> completeFlexibleUpdate() = 0;
};

}  // namespace tavro
