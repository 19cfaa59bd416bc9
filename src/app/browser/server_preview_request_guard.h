#pragma once
// Applies the local-network rule to every request of a server preview page,
// not only to its navigations: scripts' fetch and XHR, WebSocket, images,
// style sheets, forms and frames.

#include <QMutex>
#include <QSet>
#include <QWebEngineUrlRequestInterceptor>

namespace tavro {

class ServerPreviewRequestGuard : public QWebEngineUrlRequestInterceptor {
  Q_OBJECT

 public:
  explicit ServerPreviewRequestGuard(QObject* parent = nullptr);
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

  /// The origin of a preview's own address passes even when it is local:
  /// the program itself opened it (a local development service hands out
  /// loopback addresses). Every other local origin stays blocked.
  void allowOrigin(const QUrl& address);
  bool allowed(const QUrl& address) const;

 private:
  mutable QMutex mutex_;
  QSet<QString> origins_;
};

}  // namespace tavro
