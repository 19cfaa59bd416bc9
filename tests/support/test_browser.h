#pragma once
// A stand-in for the system browser: installed as the process's address
// opener, it fetches each opened address over HTTP, following redirects, as
// a browser would; visits scripted before it (a favicon, a stray POST) go
// first to the same loopback return.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QUrl>
#include <functional>
#include <vector>

#include "util/links.h"

namespace tavro::test {

struct BrowserVisit {
  QByteArray method;
  QUrl url;        ///< as requested
  QUrl finalUrl;   ///< after redirects
  int status = 0;  ///< 0: no answer
  QByteArray contentType;
  QByteArray body;
};

class TestBrowser : public QObject {
 public:
  /// Installs itself as `urlOpener` until destroyed.
  TestBrowser();
  ~TestBrowser() override;

  /// The opener answers false, as when no browser can be started.
  bool refuse = false;
  /// The opened page is not fetched (the person never comes back).
  bool idle = false;
  /// Requests sent to the loopback port of the opened page's return address
  /// before the page itself: (method, path and optional query), such as
  /// ("GET", "/favicon.ico") or ("GET", "/auth/callback?code=forged").
  std::vector<std::pair<QByteArray, QString>> strayFirst;
  /// Where the stray requests go: the value of this query parameter of the
  /// opened address ("return" for the provider page, "redirect_uri" for the check).
  QString returnParameter = QStringLiteral("return");

  int opened() const { return opened_; }
  const std::vector<BrowserVisit>& visits() const { return visits_; }
  /// All fetches have ended.
  bool idleNow() const { return inFlight_ == 0; }
  /// Fetches an address now (GET or another method), following redirects.
  QNetworkReply* fetch(const QByteArray& method, const QUrl& url);

 private:
  QCoro::Task<bool> open(QUrl address);
  /// Fetches into visit `index`, following redirects by hand as a browser
  /// does (each hop's own headers); stray requests must not redirect to be awaited.
  QNetworkReply* follow(size_t index, const QByteArray& method, const QUrl& url, int hops);

  QNetworkAccessManager network_;
  UrlOpener previous_;
  std::vector<BrowserVisit> visits_;
  int opened_ = 0;
  int inFlight_ = 0;
};

}  // namespace tavro::test
