#pragma once
// STAND-IN for the server preview controller until it lands: it knows the
// open session, if any, and stops it when the chat state ends, because a
// running preview holds a machine of the service until it is stopped.

#include <QObject>
#include <QString>
#include <optional>

namespace tavro {

class ApiClient;

class ServerPreviewController : public QObject {
  Q_OBJECT

 public:
  explicit ServerPreviewController(ApiClient& api, QObject* parent = nullptr);

  /// Until the preview controller lands, the way a running session becomes known.
  void track(QString sessionId) { sessionId_ = std::move(sessionId); }
  const std::optional<QString>& openSession() const { return sessionId_; }

  /// Stops the open session without waiting for the answer.
  void dispose();

 private:
  ApiClient& api_;
  std::optional<QString> sessionId_;
  bool disposed_ = false;
};

}  // namespace tavro
