#pragma once
// The transport wrapper that adds the identity headers, watches every answer
// for the service's update signals and, once an update is required, answers
// every request itself with 426.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

#include "api/app_update_signals.h"

namespace tavro {

/// An HTTP client wrapped by `AppUpdateSignals::wrap`.
class SignalingClient : public QObject {
  Q_OBJECT
 public:
  SignalingClient(std::unique_ptr<QNetworkAccessManager> inner, AppUpdateSignals* updateSignals);
  ~SignalingClient() override;

  /// Sends a request; `body` nothing sends none. The caller deletes the reply
  /// later, or closing the client does (hold it through QPointer). A 426's
  /// body is looked at when the reply finishes, before the caller's own
  /// `finished` handlers, and is left unread.
  QNetworkReply* send(QNetworkRequest request, const QByteArray& method, const std::optional<QByteArray>& body);
  /// Closes the inner client: its open requests are aborted.
  void close();
  bool isClosed() const { return !inner_; }

 private:
  void watch(QNetworkReply* reply);
  void abortReplies();

  std::unique_ptr<QNetworkAccessManager> inner_;
  QPointer<AppUpdateSignals> signals_;
};

}  // namespace tavro
