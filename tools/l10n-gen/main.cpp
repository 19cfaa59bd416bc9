// tavro-l10n-gen: compiles the catalog's resource files app_<lang>.arb into
// typed C++. Every fault is reported as "file:line: error: key 'k' (lang): …"
// and fails the build; unchanged outputs are left untouched.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "arb_catalog.h"
#include "cpp_writer.h"

namespace fs = std::filesystem;
using namespace tavro::l10ngen;

namespace {

// The exit status 2 marks a wrong command line; main returns 1 for faults in the message files or
// in writing.
int usage() {
  std::cerr << "usage: tavro-l10n-gen --arb-dir DIR --out-dir DIR --languages ar,de,… [--template en]\n"
               "                      [--class AppLocalizations] [--namespace tavro] [--include-prefix l10n/]\n";
  return 2;
}

// Reads bytes unchanged, without newline translation, so that writeIfChanged can compare them
// exactly. An empty file succeeds with empty content; only a failed open returns false.
bool readFile(const fs::path& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  content = buffer.str();
  return true;
}

// Writes only when the content changed, so that dependants do not rebuild.
bool writeIfChanged(const fs::path& path, const std::string& content) {
  std::string current;
  if (readFile(path, current) && current == content) return true;
  // The temporary file sits beside its target, so the rename stays within one folder and an
  // interrupted write cannot leave the target half written.
  const fs::path temporary = path.string() + ".tmp";
  {
    // The inner scope closes the stream before the rename, which flushes the last buffered bytes
    // and lets platforms that refuse to rename open files proceed.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!(out << content)) return false;
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  std::string arbDir, outDir, languages, templateLanguage = "en";
  CppOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Options come in pairs of name and value, so a last argument without a partner ends in the
    // usage text, even when its name is known.
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    if (arg == "--arb-dir")
      arbDir = value;
    else if (arg == "--out-dir")
      outDir = value;
    else if (arg == "--languages")
      languages = value;
    else if (arg == "--template")
      templateLanguage = value;
    else if (arg == "--class")
      options.className = value;
    else if (arg == "--namespace")
      options.nameSpace = value;
    else if (arg == "--include-prefix")
      options.includePrefix = value;
    else
      return usage();
  }
  if (arbDir.empty() || outDir.empty() || languages.empty()) return usage();

  std::vector<ArbFile> files;
  std::istringstream list(languages);
  // Names are not trimmed: "ar, de" would look for "app_ de.arb". A trailing comma adds no entry,
  // but "ar,,de" yields an empty name and looks for "app_.arb".
  for (std::string language; std::getline(list, language, ',');) {
    ArbFile file{language, (fs::path(arbDir) / ("app_" + language + ".arb")).string(), {}};
    if (!readFile(file.path, file.content)) {
      std::cerr << file.path << ": error: cannot read the message file for " << language << "\n";
      return 1;
    }
    files.push_back(std::move(file));
  }

  const CompileResult result = compileCatalog(files, templateLanguage);
  for (const Diagnostic& diagnostic : result.errors) std::cerr << diagnostic.format() << "\n";
  // Nothing has been written up to here, so a faulty catalog leaves earlier outputs as they were.
  if (!result.errors.empty()) {
    std::cerr << "tavro-l10n-gen: " << result.errors.size() << " error(s) in the message catalog\n";
    return 1;
  }

  // The include prefix is also the subfolder, so the generated includes resolve when the output
  // folder is on the include path.
  const fs::path target = fs::path(outDir) / options.includePrefix;
  std::error_code error;
  // The error code only keeps this call from throwing; a folder that could not be made shows up as
  // a failed write below.
  fs::create_directories(target, error);
  for (const OutputFile& file : writeCpp(result.catalog, options)) {
    if (!writeIfChanged(target / file.name, file.content)) {
      std::cerr << (target / file.name).string() << ": error: cannot write\n";
      return 1;
    }
  }
  return 0;
}
