#pragma once
// The device capabilities that the person enabled and the service allows,
// the value of the device request header, the per-call consent requests and
// the execution of consented device tools. App-wide; the chat state of each
// session relays the service's tool calls through it.

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "device/device_capabilities.h"
#include "device/device_runner_base.h"
#include "device/platform_kind.h"
#include "models/ai_features.h"

namespace tavro {

class Preferences;

class DeviceController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made at start-up")

  /// The X-Tavro-Device value: keys of the announced capabilities, or empty.
  Q_PROPERTY(QString headerValue READ headerValue NOTIFY headerValueChanged)

 public:
  static constexpr std::chrono::milliseconds kConsentLimit{std::chrono::seconds(100)};

  explicit DeviceController(Preferences& preferences, PlatformKind platform = PlatformKind::desktop,
                            QObject* parent = nullptr);
  /// Pending consents end expired.
  ~DeviceController() override;

  bool isEnabled(DeviceCapability capability) const;
  void setEnabled(DeviceCapability capability, bool on);
  bool implementedHere(DeviceCapability capability) const;
  PlatformKind platform() const { return platform_; }
  bool serverAllows(DeviceCapability capability) const;
  /// The service's features (nothing until loaded) and the session's guest flag.
  void setFeatures(std::optional<AiFeatures> features, bool isGuest);
  bool announced(DeviceCapability capability) const;
  QString headerValue() const;
  /// For the API client's device header: the header value while this controller lives.
  std::function<QString()> headerSource();

  DeviceToolPlan planFor(const QString& tool) const;

  /// Waits for the person's answer to one tool call, at most the consent limit.
  QCoro::Task<DeviceConsent> awaitConsent(QString callId);
  Q_INVOKABLE void allow(const QString& callId, bool remember);
  Q_INVOKABLE void deny(const QString& callId);
  void remember(const QString& tool);
  bool isRemembered(const QString& tool) const;
  void cancelPending();

  /// Runs a consented tool through the platform's runner; runner failures propagate.
  QCoro::Task<DeviceToolResult> execute(QString tool, Json input, DeviceOutputCallback onOutput,
                                        std::optional<QString> workspacePath);

  void endSession();
  /// Stops notifications; the state still works.
  void dispose();

  /// Tests shorten the consent limit.
  void setConsentLimit(std::chrono::milliseconds limit) { consentLimit_ = limit; }

 signals:
  void headerValueChanged();
  /// Pending consents, the enabled set or the features changed.
  void changed();

 private:
  class Waiter;

  void loadEnabled();
  void persist();
  void resolve(const QString& callId, DeviceConsent consent);
  void expire(const QString& callId, const std::shared_ptr<Waiter>& waiter);
  DeviceRunner& exec();
  void notify();

  Preferences& preferences_;
  PlatformKind platform_;
  QStringList enabled_;  // an insertion-ordered set
  std::optional<AiFeatures> features_;
  bool guest_ = false;
  bool disposed_ = false;
  std::unique_ptr<DeviceRunner> runner_;
  // Waiting answers by tool-call id, in insertion order.
  std::vector<std::pair<QString, std::shared_ptr<Waiter>>> pending_;
  QSet<QString> remembered_;
  std::chrono::milliseconds consentLimit_ = kConsentLimit;
  QString notifiedHeader_;  // the header value listeners last saw
};

}  // namespace tavro
