#pragma once
// One streamed download into an open file, with a limit on the head's wait,
// on the silence between chunks and on the byte count.

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <optional>

#include "appimage_updater.h"
#include "updates/desktop_updates.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace tavro {

class AppImageFetch : public QObject {
  Q_OBJECT

 public:
  struct Limits {
    std::optional<qint64> releaseSize;
    /// The cap: the limit is the smaller of it and the release's size.
    qint64 maxBytes = 0;
    std::chrono::milliseconds firstByte{30000};
    std::chrono::milliseconds idle{60000};
  };

  AppImageFetch(QNetworkAccessManager* network, QFile* file, Limits limits, UpdateProgress progress,
                QObject* parent = nullptr);
  ~AppImageFetch() override;

  void start(const QUrl& url);
  bool done() const { return done_; }
  /// The failure, once done; nothing on success.
  const std::optional<DesktopUpdateException>& failure() const { return failure_; }

 signals:
  void finished();

 private:
  void onHead();
  void onData();
  void onFinished();
  void fail(DesktopUpdateException failure);
  void finish();

  QNetworkAccessManager* network_;
  QFile* file_;
  Limits limits_;
  UpdateProgress progress_;
  QPointer<QNetworkReply> reply_;
  QTimer headTimer_;
  QTimer idleTimer_;
  bool headSeen_ = false;
  bool ok200_ = false;
  std::optional<qint64> total_;
  qint64 received_ = 0;
  bool done_ = false;
  std::optional<DesktopUpdateException> failure_;
};

}  // namespace tavro
