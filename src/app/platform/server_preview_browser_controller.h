#pragma once
// What the server preview's view knows of the embedded browser, and its way
// out to the system browser.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "platform/embedded_browser_controller.h"

namespace tavro {

/// The server preview's browser: the embedded browser's readiness and the
/// way out to the system browser.
class ServerPreviewBrowserController : public EmbeddedBrowserController {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit ServerPreviewBrowserController(QObject* parent = nullptr);

  /// Asks the system browser to open the preview; `openFailed` when it could not.
  Q_INVOKABLE void openInBrowser(const QUrl& address);

 signals:
  /// The message to show: serverPreviewOpenFailed.
  void openFailed(const QString& message);
};

}  // namespace tavro
