#pragma once
// The platform's browser sign-in service, our own layer on the desktop: opens
// a page of the service in the system browser and waits on a loopback
// listener for the browser to come back to the return path.

#include <qcoro/qcorotask.h>

#include <QString>
#include <QUrl>
#include <chrono>
#include <exception>
#include <memory>
#include <string>

namespace tavro {

class LoopbackListener;

/// A failure of the service: `code` "CANCELED" when nobody came back in time,
/// "OPEN_FAILED" when the browser could not be opened.
class BrowserSignInError : public std::exception {
 public:
  BrowserSignInError(QString code, QString message);
  const QString& code() const { return code_; }
  const QString& message() const { return message_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  QString code_;
  QString message_;
  std::string what_;
};

struct BrowserSignInOptions {
  /// The landing page's HTML, given to the browser's return.
  QString landingHtml;
  /// Only a GET on this path whose query carries `state` is the return;
  /// anything else gets 404 and the wait goes on.
  QString returnPath;
  /// The random state of this round trip, sent with the page's address.
  QString state;
  std::chrono::milliseconds timeout = std::chrono::seconds(300);
};

/// Opens `page` through `urlOpener` and waits on the bound `listener` for a
/// GET on the return path with the round trip's state, answers it with the landing page, brings the
/// program's window to the front and gives the request's full address. The
/// listener is closed when it ends. Throws `BrowserSignInError`.
QCoro::Task<QString> authenticateInBrowser(std::unique_ptr<LoopbackListener> listener, QUrl page,
                                           BrowserSignInOptions options);

/// Ends every wait of `authenticateInBrowser` as "CANCELED": the person gave
/// up on the page in the browser.
void cancelBrowserSignIns();

}  // namespace tavro
