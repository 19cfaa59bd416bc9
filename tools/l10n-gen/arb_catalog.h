#pragma once
// Reads the catalog's resource files (ARB-style JSON, one per language) and
// checks them against each other. The template language's file (English)
// defines the keys, their order and their parameters in "@key" entries:
//
//   "errorUnexpected": "Unexpected error (code {0}).",
//   "@errorUnexpected": { "placeholders": { "0": { "type": "int" } } },
//
// Parameter types are "String", "int" and "Object" (any value, shown by its
// text form). An "@key" entry may also name, under "x-sameTextAs", another
// message whose text it must repeat word for word in every language.

#include <map>
#include <string>
#include <vector>

#include "message_format.h"

namespace tavro::l10ngen {

/// One resource file as read from disk.
struct ArbFile {
  std::string language;  // "ar", "de", ...
  std::string path;      // for diagnostics
  std::string content;   // UTF-8 JSON
};

enum class ParamType { String, Int, Object };

struct Message {
  std::string key;
  std::vector<ParamType> params;
  std::map<std::string, Nodes> forms;  // by language
};

struct Catalog {
  std::vector<std::string> languages;
  std::string templateLanguage;
  std::vector<Message> messages;  // in the template's order
};

/// A fault of the files, located at a line of one of them.
struct Diagnostic {
  std::string path;
  int line = 0;  // 0 when it concerns the whole file
  std::string key;
  std::string language;
  std::string message;

  /// "path:line: error: key 'k' (fr): message"
  std::string format() const;
};

struct CompileResult {
  Catalog catalog;
  std::vector<Diagnostic> errors;  // every fault found, in file and line order
};

/// The languages whose plural rules the runtime knows.
const std::vector<std::string>& supportedLanguages();

/// Reads and checks every file; the catalog is complete only when there are
/// no errors. `files` must hold the template language.
CompileResult compileCatalog(const std::vector<ArbFile>& files, const std::string& templateLanguage);

}  // namespace tavro::l10ngen
