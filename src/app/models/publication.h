#pragma once
// Creations published under a site name, the partner that hosts them and the
// answer of a site-name check.

#include <QString>
#include <QUrl>
#include <optional>

#include "models/json.h"

namespace tavro {

class Publication {
 public:
  struct Data {
    QString slug;
    /// The public address.
    QString url;
    /// The site name when the site has a named address.
    QString subdomain;
    /// The assistant message whose creation is published.
    std::optional<QString> messageId;
    /// The version of the creation that is online.
    std::optional<qint64> version;
    std::optional<QString> conversationId;
    bool operator==(const Data&) const = default;
  };
  explicit Publication(Data data) : d_(std::move(data)) {}
  /// Nothing unless the value is an object with a slug and an address.
  static std::optional<Publication> tryParse(const Json& value);

  const QString& slug() const { return d_.slug; }
  const QString& url() const { return d_.url; }
  const QString& subdomain() const { return d_.subdomain; }
  const std::optional<QString>& messageId() const { return d_.messageId; }
  std::optional<qint64> version() const { return d_.version; }
  const std::optional<QString>& conversationId() const { return d_.conversationId; }

  /// The address without its scheme and trailing slashes.
  QString displayUrl() const;
  std::optional<QUrl> uri() const;
  /// The host begins with the site name and a full stop.
  bool hasNamedAddress() const;
  /// The host after the site name, else the host of the default service address.
  QString domain() const;

  bool operator==(const Publication&) const = default;

 private:
  Data d_;
};

class HostingPartner {
 public:
  HostingPartner(QString name, QString url) : name_(std::move(name)), url_(std::move(url)) {}
  /// Nothing unless the value is an object with a name and an address.
  static std::optional<HostingPartner> tryParse(const Json& value);

  const QString& name() const { return name_; }
  const QString& url() const { return url_; }

  bool operator==(const HostingPartner&) const = default;

 private:
  QString name_;
  QString url_;
};

class SiteInfo {
 public:
  explicit SiteInfo(std::optional<HostingPartner> partner = {}) : hostingPartner_(std::move(partner)) {}
  static SiteInfo fromJson(const Json& map);

  const std::optional<HostingPartner>& hostingPartner() const { return hostingPartner_; }

  bool operator==(const SiteInfo&) const = default;

 private:
  std::optional<HostingPartner> hostingPartner_;
};

class SiteNameCheck {
 public:
  struct Data {
    QString name;
    bool available = false;
    /// The service's code for why the name is refused.
    std::optional<QString> reason;
    /// A name that the service proposes instead.
    std::optional<QString> suggestion;
    bool operator==(const Data&) const = default;
  };
  explicit SiteNameCheck(Data data) : d_(std::move(data)) {}
  /// `askedName` stands when the answer names none.
  static SiteNameCheck fromJson(const Json& map, const QString& askedName);

  const QString& name() const { return d_.name; }
  bool available() const { return d_.available; }
  const std::optional<QString>& reason() const { return d_.reason; }
  const std::optional<QString>& suggestion() const { return d_.suggestion; }

  bool operator==(const SiteNameCheck&) const = default;

 private:
  Data d_;
};

}  // namespace tavro
