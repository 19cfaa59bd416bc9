/*
 * Holds HTML documents in memory under their lowercase host and path and answers the engine's
 * requests for them, with at most one document per page host.
 */
#include "browser/preview_document_store.h"

#include <QBuffer>
#include <QUuid>
#include <QWebEngineUrlRequestJob>

#include "platform/navigation_policy.h"

namespace tavro {

PreviewDocumentStore::PreviewDocumentStore(QObject* parent) : QWebEngineUrlSchemeHandler(parent) {}

QString PreviewDocumentStore::newPageHost() { return QUuid::createUuid().toString(QUuid::Id128); }

QString PreviewDocumentStore::keyOf(const QUrl& address) {
  return address.host().toLower() + address.path(QUrl::FullyEncoded);
}

QUrl PreviewDocumentStore::add(const QString& pageHost, const QString& document) {
  QUrl address;
  address.setScheme(QString::fromLatin1(kPreviewScheme));
  address.setHost(pageHost);
  // The counter only rises, so a replacement gets a new address and a request for the previous one
  // fails as not found.
  address.setPath(QLatin1Char('/') + QString::number(++next_));
  // One document per page: the page shows the latest only.
  releasePage(pageHost);
  documents_.insert(keyOf(address), document.toUtf8());
  return address;
}

void PreviewDocumentStore::releasePage(const QString& pageHost) {
  // The closing slash keeps host "ab" from also matching the entries of host "abc".
  const QString prefix = pageHost.toLower() + QLatin1Char('/');
  documents_.removeIf([&prefix](const auto& entry) { return entry.key().startsWith(prefix); });
}

void PreviewDocumentStore::requestStarted(QWebEngineUrlRequestJob* job) {
  const auto found = documents_.constFind(keyOf(job->requestUrl()));
  if (job->requestMethod() != "GET" || found == documents_.constEnd()) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  // As a child of the job, the buffer lives while the engine reads it and goes with the job.
  auto* body = new QBuffer(job);
  body->setData(found.value());
  job->reply("text/html;charset=utf-8", body);
}

}  // namespace tavro

#include "moc_preview_document_store.cpp"
