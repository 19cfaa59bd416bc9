#pragma once
// The web pages a reply cites.

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

#include "models/json.h"

namespace tavro {

class WebSource {
 public:
  WebSource(QString url = {}, QString title = {}) : url_(std::move(url)), title_(std::move(title)) {}
  /// Both texts trimmed.
  static WebSource fromJson(const Json& value);
  Json toJson() const;

  const QString& url() const { return url_; }
  const QString& title() const { return title_; }
  /// The host without a leading "www."; the address itself when it has none.
  QString domain() const;
  /// The title, else the domain.
  QString label() const;
  /// The address when it is http or https.
  std::optional<QUrl> uri() const;

  bool operator==(const WebSource&) const = default;

 private:
  QString url_;
  QString title_;
};

/// In order, without empty and repeated addresses.
QList<WebSource> mergeSources(const QList<WebSource>& sources);

/// The sources of a message's JSON list, merged.
QList<WebSource> sourcesFrom(const Json& value);

}  // namespace tavro
