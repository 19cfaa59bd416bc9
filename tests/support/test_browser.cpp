/*
 * Takes the place of `urlOpener` and plays the browser over HTTP. An opened address first has its
 * stray requests sent and awaited one by one, then its page is fetched without waiting for the
 * answer. Each fetch adds a visit, which is filled in once the last redirect has been answered;
 * until then it counts as in flight.
 */
#include "support/test_browser.h"

#include <qcoro/qcorosignal.h>

#include <QNetworkReply>
#include <QUrlQuery>

namespace tavro::test {

TestBrowser::TestBrowser() : previous_(urlOpener) {
  urlOpener = [this](QUrl address) { return open(std::move(address)); };
}

TestBrowser::~TestBrowser() { urlOpener = previous_; }

QCoro::Task<bool> TestBrowser::open(QUrl address) {
  ++opened_;
  if (refuse) co_return false;
  if (idle) co_return true;
  const QUrl back(QUrlQuery(address).queryItemValue(returnParameter, QUrl::FullyDecoded));
  // The stray requests are answered before the page is fetched.
  for (const auto& [method, path] : strayFirst) {
    QUrl stray = back;
    // "/auth/callback?code=forged" gives that path and the query "code=forged"; without a "?" the
    // mark is -1, and left(-1) keeps the whole path.
    const qsizetype mark = path.indexOf(u'?');
    stray.setPath(path.left(mark));
    stray.setQuery(mark < 0 ? QString() : path.mid(mark + 1));
    QNetworkReply* reply = fetch(method, stray);
    co_await qCoro(reply, &QNetworkReply::finished);
  }
  fetch("GET", address);
  co_return true;
}

QNetworkReply* TestBrowser::fetch(const QByteArray& method, const QUrl& url) {
  ++inFlight_;
  // An index stays good when later visits make the vector reallocate; a reference would not.
  const size_t index = visits_.size();
  visits_.push_back({.method = method, .url = url});
  return follow(index, method, url, 0);
}

QNetworkReply* TestBrowser::follow(size_t index, const QByteArray& method, const QUrl& url, int hops) {
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  QNetworkReply* reply = network_.sendCustomRequest(request, method);
  // Replies stay until the browser goes (children of its network access): a
  // reply deleted at once would drop the wake-up of a coroutine awaiting it.
  connect(reply, &QNetworkReply::finished, this, [this, reply, index, method, hops] {
    // Without an HTTP answer the attribute is empty and the status becomes 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    // At most 10 redirects are followed; the answer after those is recorded as it is, even if it
    // redirects again.
    if (status >= 300 && status < 400 && location.isValid() && hops < 10) {
      const QByteArray next = status == 303 ? QByteArray("GET") : method;
      follow(index, next, reply->url().resolved(location), hops + 1);
      return;
    }
    BrowserVisit& visit = visits_[index];
    visit.finalUrl = reply->url();
    visit.status = status;
    visit.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    visit.body = reply->readAll();
    --inFlight_;
  });
  return reply;
}

}  // namespace tavro::test
