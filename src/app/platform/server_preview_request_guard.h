#pragma once
// Applies the local-network rule to every request of a server preview page,
// not only to its navigations: scripts' fetch and XHR, WebSocket, images,
// style sheets, forms and frames.

#include <QWebEngineUrlRequestInterceptor>

namespace tavro {

class ServerPreviewRequestGuard : public QWebEngineUrlRequestInterceptor {
  Q_OBJECT

 public:
  explicit ServerPreviewRequestGuard(QObject* parent = nullptr);
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

}  // namespace tavro
