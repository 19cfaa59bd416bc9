#pragma once
// Turns a checked catalog into typed C++: an abstract QObject with one
// accessor per message (a CONSTANT property for a fixed text, an invokable for
// a message with parameters) and one final class per language.

#include <string>
#include <vector>

#include "arb_catalog.h"

namespace tavro::l10ngen {

struct CppOptions {
  std::string className = "AppLocalizations";
  std::string nameSpace = "tavro";      // may be nested: "tavro::test"
  std::string includePrefix = "l10n/";  // how the generated files include each other
};

struct OutputFile {
  std::string name;  // relative to the output folder (without the include prefix)
  std::string content;
};

/// "AppLocalizations" -> "app_localizations".
std::string fileStem(const std::string& className);

/// "ar" -> "AppLocalizationsAr".
std::string languageClass(const std::string& className, const std::string& language);

/// The header and source of the abstract class (the source also holds the
/// lookup of a language's catalog), then per language a header and a source.
std::vector<OutputFile> writeCpp(const Catalog& catalog, const CppOptions& options);

}  // namespace tavro::l10ngen
