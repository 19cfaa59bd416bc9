#pragma once
// The update signals of the service, as the transport wrapper
// (`SignalingClient`) reads them from every answer.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

#include "api/client_identity.h"
#include "models/json.h"

namespace tavro {

class SignalingClient;

class AppUpdateSignals : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  /// The identity announced on every request; none until start-up sets it.
  const std::optional<ClientIdentity>& identity() const { return identity_; }
  void setIdentity(std::optional<ClientIdentity> identity) { identity_ = std::move(identity); }

  /// The update-required body in force. Set here by a 426; set and cleared by
  /// the update controller after its version check.
  const std::optional<Json>& required() const { return required_; }
  void setRequired(std::optional<Json> required) { required_ = std::move(required); }

  /// A client around `inner`, bound to these signals.
  std::unique_ptr<SignalingClient> wrap(std::unique_ptr<QNetworkAccessManager> inner);

  /// True when "code" is "update_required" or "update" is an object.
  static bool isUpdateRequired(const Json& body);

 signals:
  /// A 426 that requires an update arrived (not for the local answers).
  void updateRequired(const tavro::Json& body);
  /// An answer carried a non-blank "x-tavro-web-build" header (trimmed).
  void webBuild(const QString& build);

 private:
  friend class SignalingClient;
  std::optional<ClientIdentity> identity_;
  std::optional<Json> required_;
};

}  // namespace tavro
