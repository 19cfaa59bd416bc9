/*
 * Copies the constants of the generated build configuration, decoded as UTF-8, into one value in
 * the field order of the struct.
 */
#include "api/build_settings.h"

#include "build_config.h"

namespace tavro {

BuildSettings BuildSettings::compiled() {
  return BuildSettings{
      QString::fromUtf8(build::kApiBaseUrl),   QString::fromUtf8(build::kApiMirrors),
      QString::fromUtf8(build::kDistribution), QString::fromUtf8(build::kDefaultBaseUrl),
      QString::fromUtf8(build::kVersion),      QString::fromUtf8(build::kBuildNumber),
  };
}

}  // namespace tavro
