#pragma once
// Store builds in the fake service: what tests script (the switch, checklists,
// a refused start, how builds end) and what each account holds.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "fake_service.h"

namespace tavro::fake {

struct StoreBuildContent {
  std::vector<Json> apps;
  std::vector<Json> accounts;
  std::map<std::string, Json> builds;                     // by id, with "_steps" and "_read"
  std::map<std::string, std::vector<Json>> events;        // by build id
  int used = 0;
  int next = 1;
  std::string newId(const std::string& prefix) { return prefix + std::to_string(next++); }
};

/// The slot in `FakeService::state()`; touch it while holding `state().lock()`.
struct StoreBuildDemo {
  std::map<std::string, StoreBuildContent> accounts;  // by account key
  /// Off: the overview is refused with "build_disabled".
  bool enabled = true;
  int limit = 10;
  /// The answer of a check, by app id, instead of the one worked out from the app.
  std::map<std::string, Json> checklists;
  /// When a list: starting a build is refused (422 "not_ready") with it under "checklist".
  Json refuseStartWith;
  /// How a build ends once its steps are read: "succeeded", "failed" or "cancelled".
  std::string endStatus = "succeeded";
  /// Apple keys the store refuses as revoked, by key ID.
  std::set<std::string> revokedKeyIds;
  /// When set: a build that reaches this step fails there (keeping the step).
  std::string failAtStep;
  /// When an object: the "results" a build ends with, instead of the worked-out ones.
  Json endResults;
  /// How long the files of a finished build stay downloadable, in seconds.
  int artifactSeconds = 14 * 24 * 3600;
  /// The error code of a failed build.
  std::string endError = "build_failed";
  /// When an object (field to messages): the next app save is refused 422 with it, once.
  Json refuseSaveWith;
  /// When not empty: an imported key store opens only with this store password (else 422).
  std::string keyStorePassword;
};

}  // namespace tavro::fake
