#pragma once
// Where preview documents load their libraries from, and the content security
// policies that allow exactly those origins. The origins are settings:
// compiled-in values (CMake cache variables, public services by default) that
// tests and runs against the local fake service replace.

#include <QString>

namespace tavro {

struct PreviewOrigins {
  /// Serves npm packages as ES modules at origin + "/" + specifier and
  /// honours the query key "external".
  QString moduleCdn;
  /// Serves Babel standalone under "/ajax/libs/".
  QString libraryCdn;
  QString utilityCssCdn;
  /// The web-font services: style sheets, and the font files they name.
  QString fontStylesheets;
  QString fontFiles;
  /// "sha512-" and the Base64 digest of the Babel file the library CDN serves.
  QString babelIntegrity;

  /// The values compiled into this build.
  static PreviewOrigins compiled();
};

/// The origins in use; the compiled ones until replaced.
const PreviewOrigins& previewOrigins();
void setPreviewOrigins(PreviewOrigins origins);

/// The policy of every preview document: nothing but inline code, data and
/// blob addresses, the library CDN and the utility and font services.
QString basePreviewCsp();
/// The policy of an engine document: the base policy that also runs the
/// runtime script and the ES modules, and lets them fetch from both CDNs.
QString reactCreationCsp(const QString& runtimeUrl);

}  // namespace tavro
