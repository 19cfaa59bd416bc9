/*
 * Turns the service's JSON into feature flags, device keys and numeric limits, giving each missing
 * or unusable flag or limit a fallback. AiFeatures::fromJson reads the flags itself and hands the
 * device, connectors and limits parts to their own parsers. Option groups stay as JSON and are
 * interpreted only when an accessor such as audioInput asks for them.
 */
#include "models/ai_features.h"

namespace tavro {

namespace {

// Absent, null, invalid or below 1 gives the default.
qint64 positive(const Json& map, std::string_view key, qint64 fallback) {
  const auto v = asWholeNumber(field(map, key));
  return v && *v >= 1 ? *v : fallback;
}

// Absent gives 0, null `ifNull`; invalid or negative 0; anything else the value.
std::optional<qint64> count(const Json& map, std::string_view key, std::optional<qint64> ifNull = 0) {
  const Json& raw = field(map, key);
  // A null result covers both an absent key and an explicit null, so contains tells them apart.
  // For research_per_day, null gives nothing, a missing key 0, -3 gives 0 and 4 gives 4.
  if (raw.is_null()) return map.contains(key) ? ifNull : 0;
  const auto v = asWholeNumber(raw);
  return v && *v >= 0 ? *v : 0;
}

}  // namespace

DeviceFeatures DeviceFeatures::fromJson(const Json& value) {
  QSet<QString> allowed;
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (truthy(it.value())) allowed.insert(fromStd(it.key()));
    }
  } else if (value.is_array()) {
    for (const auto& e : value) allowed.insert(textForm(e));
  }
  // A value that is neither an object nor a list leaves the set empty, so no key is allowed.
  return DeviceFeatures(std::move(allowed));
}

AiLimits AiLimits::fromJson(const Json& value) {
  const Json& m = value;
  // Dereferencing count needs its default ifNull of 0, which keeps the result filled. Only
  // researchPerDay passes nullopt and so stays optional.
  return AiLimits({.attachmentsPerMessage = positive(m, "attachments_per_message", 5),
                   .imageMaxMb = positive(m, "image_max_mb", 10),
                   .pdfMaxMb = positive(m, "pdf_max_mb", 20),
                   .textMaxMb = positive(m, "text_max_mb", 2),
                   .documentMaxMb = positive(m, "document_max_mb", 20),
                   .memoryMaxChars = positive(m, "memory_max_chars", 500),
                   .projectMaxFiles = positive(m, "project_max_files", 30),
                   .researchPerDay = count(m, "research_per_day", std::nullopt),
                   .videoInputMaxMb = *count(m, "video_input_max_mb"),
                   .mediaKeepDays = *count(m, "media_keep_days")});
}

AiFeatures AiFeatures::fromJson(const Json& value) {
  Data d;
  // The fallbacks below match the defaults in Data, so an empty object gives the same flags as a
  // default-constructed AiFeatures; change both together.
  auto flag = [&](std::string_view key, bool fallback) { return flagOr(field(value, key), fallback); };
  d.webSearch = flag("web_search", true);
  d.uploads = flag("uploads", true);
  d.images = flag("images", true);
  d.documents = flag("documents", true);
  d.memory = flag("memory", true);
  d.projects = flag("projects", true);
  d.creationDownload = flag("creation_download", true);
  d.workspace = flag("workspace", false);
  d.serverPreview = flag("server_preview", false);
  d.automations = flag("automations", false);
  d.messaging = asStringList(field(value, "messaging"));
  d.research = flag("research", false);
  d.videoInput = flag("video_input", false);
  d.device = DeviceFeatures::fromJson(field(value, "device"));
  d.connectors = ConnectorsSummary::fromJson(field(value, "connectors"));
  const Json& options = field(value, "options");
  if (options.is_object()) {
    for (auto it = options.begin(); it != options.end(); ++it) {
      // Groups that are not objects are dropped, which keeps options an object of objects.
      if (it.value().is_object()) d.options[it.key()] = it.value();
    }
  }
  d.limits = AiLimits::fromJson(field(value, "limits"));
  return AiFeatures(std::move(d));
}

bool AiFeatures::audioInput() const {
  return d_.videoInput && strictFlag(field(field(d_.options, "video_input"), "audio"));
}

bool AiFeatures::youtubeInput() const {
  return d_.videoInput && strictFlag(field(field(d_.options, "video_input"), "youtube"));
}

qint64 AiFeatures::optionInt() const {
  // Unlike audioInput and youtubeInput, this does not check videoInput, so a limit of 90 is
  // returned even while video input is off.
  const auto v = asWholeNumber(field(field(d_.options, "video_input"), "max_minutes"));
  return v && *v >= 0 ? *v : 0;
}

}  // namespace tavro
