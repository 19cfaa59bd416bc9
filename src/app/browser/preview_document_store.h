#pragma once
// Documents that embedded pages load from memory: each is served at an
// address of the program's own scheme, "tavro-preview://<page>/<n>", which
// becomes the page's own address. A data: address would do for small pages
// only (the engine caps them near 2 MB once percent-encoded).

#include <QHash>
#include <QWebEngineUrlSchemeHandler>

namespace tavro {

class PreviewDocumentStore : public QWebEngineUrlSchemeHandler {
  Q_OBJECT

 public:
  explicit PreviewDocumentStore(QObject* parent = nullptr);

  /// Serves the document at a new address under the page's host until released.
  QUrl add(const QString& pageHost, const QString& document);
  /// Stops serving every document of the page.
  void releasePage(const QString& pageHost);
  /// A new host for a page: 32 random hexadecimal digits.
  static QString newPageHost();

  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  static QString keyOf(const QUrl& address);

  QHash<QString, QByteArray> documents_;
  quint64 next_ = 0;
};

}  // namespace tavro
