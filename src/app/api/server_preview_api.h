#pragma once
// Server previews: start one for a reply's files, read it, keep it alive,
// switch it to another reply, restart and stop it. Every answer carries the
// session under "preview"; an answer without one is an invalid response.

#include <qcoro/qcorotask.h>

#include <QString>

#include "models/server_preview.h"

namespace tavro {

class ApiClient;

class ServerPreviewApi {
 public:
  explicit ServerPreviewApi(ApiClient& api) : api_(api) {}

  QCoro::Task<ServerPreview> startServerPreview(QString messageId);
  QCoro::Task<ServerPreview> serverPreview(QString sessionId);
  QCoro::Task<ServerPreview> serverPreviewHeartbeat(QString sessionId);
  QCoro::Task<ServerPreview> syncServerPreview(QString sessionId, QString messageId);
  QCoro::Task<ServerPreview> restartServerPreview(QString sessionId);
  QCoro::Task<ServerPreview> stopServerPreview(QString sessionId);

 private:
  ApiClient& api_;
};

}  // namespace tavro
