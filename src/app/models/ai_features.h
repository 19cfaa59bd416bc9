#pragma once
// Which features the service turns on for this account, and with which
// numeric limits.

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "models/connectors_catalog.h"
#include "models/json.h"

namespace tavro {

/// The device capability keys that the service allows.
class DeviceFeatures {
 public:
  DeviceFeatures() = default;
  explicit DeviceFeatures(QSet<QString> allowed) : allowed_(std::move(allowed)) {}
  /// An object gives its truthy keys, a list the text of every element.
  static DeviceFeatures fromJson(const Json& value);

  const QSet<QString>& allowed() const { return allowed_; }
  bool allows(const QString& key) const { return allowed_.contains(key); }

  bool operator==(const DeviceFeatures&) const = default;

 private:
  QSet<QString> allowed_;
};

/// Sizes are in mebibytes.
class AiLimits {
 public:
  struct Data {
    qint64 attachmentsPerMessage = 5;
    qint64 imageMaxMb = 10;
    qint64 pdfMaxMb = 20;
    qint64 textMaxMb = 2;
    qint64 documentMaxMb = 20;
    qint64 memoryMaxChars = 500;
    qint64 projectMaxFiles = 30;
    /// Nothing when the service sends null.
    std::optional<qint64> researchPerDay = 0;
    qint64 videoInputMaxMb = 0;
    qint64 mediaKeepDays = 0;
    bool operator==(const Data&) const = default;
  };
  AiLimits() = default;
  explicit AiLimits(Data data) : d_(data) {}
  static AiLimits fromJson(const Json& value);

  qint64 attachmentsPerMessage() const { return d_.attachmentsPerMessage; }
  qint64 imageMaxMb() const { return d_.imageMaxMb; }
  qint64 pdfMaxMb() const { return d_.pdfMaxMb; }
  qint64 textMaxMb() const { return d_.textMaxMb; }
  qint64 documentMaxMb() const { return d_.documentMaxMb; }
  qint64 memoryMaxChars() const { return d_.memoryMaxChars; }
  qint64 projectMaxFiles() const { return d_.projectMaxFiles; }
  std::optional<qint64> researchPerDay() const { return d_.researchPerDay; }
  qint64 videoInputMaxMb() const { return d_.videoInputMaxMb; }
  qint64 mediaKeepDays() const { return d_.mediaKeepDays; }

  bool operator==(const AiLimits&) const = default;

 private:
  Data d_;
};

class AiFeatures {
 public:
  struct Data {
    bool webSearch = true;
    bool uploads = true;
    bool images = true;
    bool documents = true;
    bool memory = true;
    bool projects = true;
    bool creationDownload = true;
    bool workspace = false;
    bool serverPreview = false;
    bool automations = false;
    /// The keys of the messaging channels that the service offers.
    QStringList messaging;
    bool research = false;
    bool videoInput = false;
    DeviceFeatures device;
    ConnectorsSummary connectors;
    /// Option groups by name, each a JSON object.
    Json options = Json::object();
    AiLimits limits;
    bool operator==(const Data&) const = default;
  };
  AiFeatures() = default;
  explicit AiFeatures(Data data) : d_(std::move(data)) {}
  static AiFeatures fromJson(const Json& value);

  bool webSearch() const { return d_.webSearch; }
  bool uploads() const { return d_.uploads; }
  bool images() const { return d_.images; }
  bool documents() const { return d_.documents; }
  bool memory() const { return d_.memory; }
  bool projects() const { return d_.projects; }
  bool creationDownload() const { return d_.creationDownload; }
  bool workspace() const { return d_.workspace; }
  bool serverPreview() const { return d_.serverPreview; }
  bool automations() const { return d_.automations; }
  const QStringList& messaging() const { return d_.messaging; }
  bool research() const { return d_.research; }
  bool videoInput() const { return d_.videoInput; }
  const DeviceFeatures& device() const { return d_.device; }
  const ConnectorsSummary& connectors() const { return d_.connectors; }
  const Json& options() const { return d_.options; }
  const AiLimits& limits() const { return d_.limits; }

  /// Video input is on and its option "audio" is exactly true.
  bool audioInput() const;
  /// Video input is on and its option "youtube" is exactly true.
  bool youtubeInput() const;
  /// The length limit of linked videos in minutes ("max_minutes" of the
  /// "video_input" options); 0, meaning no limit, when missing or invalid.
  qint64 optionInt() const;

  bool operator==(const AiFeatures&) const = default;

 private:
  Data d_;
};

}  // namespace tavro
