#pragma once
// The build-time values of the client, as one value so that tests can give
// their own instead of rebuilding.

#include <QString>

namespace tavro {

struct BuildSettings {
  QString apiBaseUrl;      ///< base-URL override; empty: none
  QString apiMirrors;      ///< comma-separated mirror base URLs
  QString distribution;    ///< distribution override; empty: none
  QString defaultBaseUrl;  ///< the service's own address
  QString version;         ///< the package's version
  QString buildNumber;     ///< the package's build number; may be empty

  /// The values compiled into this build.
  static BuildSettings compiled();
};

}  // namespace tavro
