/*
 * Turns a set of ARB files, one per language, into one message catalog plus a list of diagnostics.
 * Each file is parsed and checked on its own, then the template file decides which messages exist
 * and which parameters they take. After that the texts of each usable file, the template included,
 * are parsed and checked against those parameters, and last come the pairs that must read alike.
 * Problems are collected rather than thrown, so one run reports as many as it can, and the catalog
 * is returned even when there are errors.
 */
#include "arb_catalog.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

namespace tavro::l10ngen {
namespace {

using Json = nlohmann::ordered_json;

// Names a message may not take: C++ and JavaScript words, and members that
// the catalog's QObject base or the catalog itself already has.
const std::set<std::string>& reservedNames() {
  // Built on the first call and shared afterwards. The match is exact and case-sensitive: "delete"
  // is refused, "deleteItem" is not.
  static const std::set<std::string> names{
      // C++
      "alignas", "alignof", "and", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch", "char", "class",
      "compl", "concept", "const", "consteval", "constexpr", "constinit", "continue", "decltype", "default", "delete",
      "do", "double", "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if",
      "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "nullptr", "operator", "or", "private",
      "protected", "public", "register", "requires", "return", "short", "signed", "sizeof", "static", "struct",
      "switch", "template", "this", "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned",
      "using", "virtual", "void", "volatile", "while", "xor", "signals", "slots", "emit", "foreach", "forever",
      // JavaScript
      "arguments", "await", "eval", "function", "in", "instanceof", "let", "null", "typeof", "undefined", "var", "with",
      "yield", "finally", "debugger", "super", "import",
      // QObject and the catalog
      "blockSignals", "children", "connect", "deleteLater", "destroyed", "disconnect", "dumpObjectInfo",
      "dumpObjectTree", "dynamicPropertyNames", "event", "eventFilter", "findChild", "findChildren", "inherits",
      "installEventFilter", "isWidgetType", "isWindowType", "isQuickItemType", "killTimer", "metaObject",
      "moveToThread", "objectName", "objectNameChanged", "parent", "property", "receivers", "removeEventFilter",
      "sender", "senderSignalIndex", "setObjectName", "setParent", "setProperty", "signalsBlocked", "startTimer",
      "thread", "timerEvent", "childEvent", "customEvent", "connectNotify", "disconnectNotify", "tr",
      "staticMetaObject", "isSignalConnected", "bindingStorage", "localeName", "of", "toString", "valueOf",
      "hasOwnProperty"};
  return names;
}

// Accepts ASCII letters and digits after a lowercase first letter: "userName2" passes; "UserName",
// "user_name" and "" do not. The explicit ranges keep the result independent of the C locale.
bool isKeyName(const std::string& key) {
  if (key.empty() || key[0] < 'a' || key[0] > 'z') return false;
  return std::all_of(key.begin(), key.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// Lines of the keys of the top-level object, in file order. A light scanner
// rather than the JSON parser, which neither keeps lines nor reports keys
// that occur twice.
std::vector<std::pair<std::string, int>> topLevelKeys(const std::string& content) {
  // Relies on input that already parsed as a JSON object, so brackets balance and strings end. For
  // {"a": "x,y", "@a": {"b": 1}} it yields "a" and "@a": the comma inside the string is swallowed
  // with it, and "b" sits at depth 2.
  std::vector<std::pair<std::string, int>> keys;
  int depth = 0;
  int line = 1;
  bool expectKey = false;
  for (size_t i = 0; i < content.size(); ++i) {
    const char c = content[i];
    if (c == '\n') {
      ++line;
    } else if (c == '"') {
      const int startLine = line;
      std::string text;
      for (++i; i < content.size() && content[i] != '"'; ++i) {
        // Copies the backslash and steps to the character after it, so an escaped quote does not
        // end the string. Escapes stay undecoded in the text.
        if (content[i] == '\\' && i + 1 < content.size()) text += content[i++];
        if (content[i] == '\n') ++line;
        text += content[i];
      }
      // A string is a key only right after the opening brace or a comma at depth 1. Clearing the
      // flag here keeps the value that follows the colon from being taken for a key.
      if (depth == 1 && expectKey) keys.emplace_back(text, startLine);
      expectKey = false;
    } else if (c == '{' || c == '[') {
      ++depth;
      expectKey = depth == 1 && c == '{';
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == ',' && depth == 1) {
      expectKey = true;
    }
  }
  return keys;
}

// One input file after load(). The later passes read `json` and `lines` only when `ok` is set;
// `file` points into the caller's vector.
struct LoadedFile {
  const ArbFile* file = nullptr;
  Json json;
  std::map<std::string, int> lines;  // first line of each top-level key
  bool ok = false;
};

// Good for one run: finish() moves the result out. The passes share index_, rejected_ and
// sameTextAs_, which readTemplate() fills and the later passes read, so their order matters.
class Compiler {
 public:
  Compiler(const std::vector<ArbFile>& files, const std::string& templateLanguage) : files_(files) {
    result_.catalog.templateLanguage = templateLanguage;
  }

  CompileResult run() {
    const std::string& templateLanguage = result_.catalog.templateLanguage;
    // All files are loaded before the template is looked at, so their load errors are reported
    // even if the template turns out to be missing or unusable. A language is listed in the
    // catalog even when its file fails to load.
    for (const ArbFile& file : files_) {
      result_.catalog.languages.push_back(file.language);
      loaded_[file.language] = load(file);
    }
    const auto templateIt = loaded_.find(templateLanguage);
    if (templateIt == loaded_.end()) {
      error("", 0, "", templateLanguage, "the template language has no file");
      return finish();
    }
    // Without a usable template index_ would stay empty, and each message of the other files would
    // be reported as unknown. The load error already says what is wrong.
    if (!templateIt->second.ok) return finish();
    readTemplate(templateIt->second);
    // The template goes through this pass too: readTemplate() records only keys and parameters,
    // and its texts are stored here.
    for (const ArbFile& file : files_) {
      LoadedFile& loaded = loaded_[file.language];
      if (loaded.ok) readLanguage(loaded);
    }
    checkSameTexts();
    return finish();
  }

 private:
  // Failures that leave nothing to read return early with `ok` false. Duplicate keys and a wrong
  // "@@locale" are reported but leave the file usable, so its messages still get checked.
  LoadedFile load(const ArbFile& file) {
    LoadedFile loaded;
    loaded.file = &file;
    const auto& supported = supportedLanguages();
    if (std::find(supported.begin(), supported.end(), file.language) == supported.end()) {
      error(file.path, 0, "", file.language, "no plural rules for this language");
      return loaded;
    }
    try {
      loaded.json = Json::parse(file.content);
    } catch (const Json::parse_error& e) {
      error(file.path, 0, "", file.language, std::string("not valid JSON: ") + e.what());
      return loaded;
    }
    if (!loaded.json.is_object()) {
      error(file.path, 1, "", file.language, "the file must hold one JSON object");
      return loaded;
    }
    for (const auto& [key, line] : topLevelKeys(file.content)) {
      if (!loaded.lines.emplace(key, line).second)
        error(file.path, line, key, file.language,
              "defined twice (first at line " + std::to_string(loaded.lines[key]) + ")");
    }
    // A missing or null "@@locale" is accepted; anything else must equal the file's language.
    const Json& locale = loaded.json.contains("@@locale") ? loaded.json["@@locale"] : Json();
    if (!locale.is_null() && locale != file.language)
      error(file.path, lineOf(loaded, "@@locale"), "", file.language,
            "\"@@locale\" is " + locale.dump() + " but the file is for \"" + file.language + "\"");
    loaded.ok = true;
    return loaded;
  }

  void readTemplate(const LoadedFile& loaded) {
    const ArbFile& file = *loaded.file;
    for (const auto& [key, value] : loaded.json.items()) {
      if (key.rfind("@", 0) == 0) {
        // "@title" needs a message "title" beside it, while "@@" keys belong to the file as a
        // whole and have no message.
        if (key.rfind("@@", 0) != 0 && !loaded.json.contains(key.substr(1)))
          error(file.path, lineOf(loaded, key), key.substr(1), file.language,
                "metadata for a message that does not exist");
        continue;
      }
      if (!isKeyName(key)) {
        // Remembered so that readLanguage() does not report the same key again, as unknown, in
        // each translation.
        rejected_.insert(key);
        error(file.path, lineOf(loaded, key), key, file.language,
              "a key is a lowerCamelCase name of letters and digits");
        continue;
      }
      if (reservedNames().count(key)) {
        rejected_.insert(key);
        error(file.path, lineOf(loaded, key), key, file.language,
              "this name is reserved in C++, JavaScript or QObject");
        continue;
      }
      Message message;
      message.key = key;
      if (readParams(loaded, key, message.params)) {
        // The size is taken before the push, so it is the position the message is about to get.
        index_[key] = result_.catalog.messages.size();
        result_.catalog.messages.push_back(std::move(message));
      } else {
        rejected_.insert(key);
      }
    }
  }

  // Returns true with no parameters when the metadata or its "placeholders" is absent. On false
  // the caller drops the message, so a partly filled `params` is never used.
  bool readParams(const LoadedFile& loaded, const std::string& key, std::vector<ParamType>& params) {
    const ArbFile& file = *loaded.file;
    const std::string metaKey = "@" + key;
    // Must come before the lookup below: operator[] on a const JSON object requires the key to
    // exist.
    if (!loaded.json.contains(metaKey)) return true;
    const int line = lineOf(loaded, metaKey);
    const Json& meta = loaded.json[metaKey];
    if (!meta.is_object()) {
      error(file.path, line, key, file.language, "\"" + metaKey + "\" must be an object");
      return false;
    }
    if (meta.contains("x-sameTextAs")) {
      if (!meta["x-sameTextAs"].is_string()) {
        error(file.path, line, key, file.language, "\"x-sameTextAs\" must name a message");
        return false;
      }
      sameTextAs_.emplace_back(key, meta["x-sameTextAs"].get<std::string>());
    }
    if (!meta.contains("placeholders")) return true;
    const Json& placeholders = meta["placeholders"];
    if (!placeholders.is_object()) {
      error(file.path, line, key, file.language, "\"placeholders\" must be an object");
      return false;
    }
    bool ok = true;
    size_t expected = 0;
    for (const auto& [name, spec] : placeholders.items()) {
      // A parameter's position in `params` is its placeholder number, so names must count up from
      // 0 in file order. "1" before "0" stops at once, since the names after it would be out of
      // step too; a bad type only marks failure, so further ones are still reported.
      if (name != std::to_string(expected)) {
        error(file.path, line, key, file.language,
              "placeholders must be named \"0\", \"1\", … in order; found \"" + name + "\"");
        return false;
      }
      ++expected;
      const std::string type = spec.is_object() && spec.contains("type") && spec["type"].is_string()
                                   ? spec["type"].get<std::string>()
                                   : std::string();
      if (type == "String") {
        params.push_back(ParamType::String);
      } else if (type == "int") {
        params.push_back(ParamType::Int);
      } else if (type == "Object") {
        params.push_back(ParamType::Object);
      } else {
        error(file.path, line, key, file.language,
              "placeholder {" + name + "} needs a type \"String\", \"int\" or \"Object\"");
        ok = false;
      }
    }
    return ok;
  }

  void readLanguage(const LoadedFile& loaded) {
    const ArbFile& file = *loaded.file;
    const bool isTemplate = file.language == result_.catalog.templateLanguage;
    for (const auto& [key, value] : loaded.json.items()) {
      if (key.rfind("@", 0) == 0) continue;  // metadata counts only in the template
      const auto it = index_.find(key);
      if (it == index_.end()) {
        if (!isTemplate && !rejected_.count(key))
          error(file.path, lineOf(loaded, key), key, file.language,
                "not a message of the template (app_" + result_.catalog.templateLanguage + ".arb)");
        continue;
      }
      // Valid because no message is added once readTemplate() is done, so the positions in index_
      // hold.
      Message& message = result_.catalog.messages[it->second];
      if (!value.is_string()) {
        error(file.path, lineOf(loaded, key), key, file.language, "the text must be a JSON string");
        continue;
      }
      const std::string text = value.get<std::string>();
      ParseResult parsed = parseMessage(text);
      if (parsed.error) {
        error(file.path, lineOf(loaded, key), key, file.language, "the text does not parse: " + *parsed.error);
        continue;
      }
      // A text that fails the check leaves no form for this language, and the error is already
      // recorded.
      if (checkUses(loaded, message, parsed.nodes)) message.forms[file.language] = std::move(parsed.nodes);
    }
    // Tests only that the key is present, so a text rejected above is not also reported as
    // missing.
    for (const Message& message : result_.catalog.messages) {
      if (!loaded.json.contains(message.key))
        error(file.path, 0, message.key, file.language,
              "missing (app_" + result_.catalog.templateLanguage + ".arb defines it at line " +
                  std::to_string(lineOf(loaded_[result_.catalog.templateLanguage], message.key)) + ")");
    }
  }

  bool checkUses(const LoadedFile& loaded, const Message& message, const Nodes& nodes) {
    const ArbFile& file = *loaded.file;
    std::vector<PlaceholderUse> uses;
    collectUses(nodes, uses);
    bool ok = true;
    // Keeps a placeholder used several times in one text from giving the same error each time. The
    // "plural" suffix below separates the two kinds of error.
    std::set<std::string> reported;
    for (const PlaceholderUse& use : uses) {
      const std::string name = "{" + std::to_string(use.index) + "}";
      // This range check has to come first, as the next branch indexes `params`. With two
      // parameters, {2} gives "uses placeholder {2} but the message has 2 ({0}, {1})".
      if (use.index >= static_cast<int>(message.params.size())) {
        if (!reported.insert(name).second) continue;
        const std::string declared = message.params.empty()
                                         ? "the message has no parameters"
                                         : "the message has " + std::to_string(message.params.size()) + " (" +
                                               paramList(message.params.size()) + ")";
        error(file.path, lineOf(loaded, message.key), message.key, file.language,
              "uses placeholder " + name + " but " + declared);
        ok = false;
      } else if (use.kind == Node::Kind::Plural && message.params[use.index] != ParamType::Int) {
        if (!reported.insert(name + "plural").second) continue;
        error(file.path, lineOf(loaded, message.key), message.key, file.language,
              "the plural count " + name + " must be of type \"int\"");
        ok = false;
      }
    }
    return ok;
  }

  void checkSameTexts() {
    const std::string& templateLanguage = result_.catalog.templateLanguage;
    const LoadedFile& templateFile = loaded_[templateLanguage];
    for (const auto& [key, other] : sameTextAs_) {
      if (!index_.count(other)) {
        error(templateFile.file->path, lineOf(templateFile, "@" + key), key, templateLanguage,
              "\"x-sameTextAs\" names \"" + other + "\", which is not a message");
        continue;
      }
      for (const ArbFile& file : files_) {
        const LoadedFile& loaded = loaded_[file.language];
        // Skips files that did not load or lack one of the two messages; readLanguage() has
        // reported the gap.
        if (!loaded.ok || !loaded.json.contains(key) || !loaded.json.contains(other)) continue;
        const Json& mine = loaded.json[key];
        const Json& theirs = loaded.json[other];
        // Compares the raw JSON values, not the parsed messages, so a difference in spacing alone
        // counts.
        if (mine != theirs)
          error(file.path, lineOf(loaded, key), key, file.language,
                "must read exactly as \"" + other + "\": " + mine.dump(-1, ' ', false) + " is not " +
                    theirs.dump(-1, ' ', false));
      }
    }
  }

  // For a count of 3 gives "{0}, {1}, {2}".
  static std::string paramList(size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) out += (i ? ", {" : "{") + std::to_string(i) + "}";
    return out;
  }

  // 0 stands for "no known line"; Diagnostic::format() then leaves the number out.
  static int lineOf(const LoadedFile& loaded, const std::string& key) {
    const auto it = loaded.lines.find(key);
    return it == loaded.lines.end() ? 0 : it->second;
  }

  void error(const std::string& path, int line, const std::string& key, const std::string& language,
             const std::string& message) {
    result_.errors.push_back(Diagnostic{path, line, key, language, message});
  }

  CompileResult finish() {
    // Orders by path, then line, so errors without a line lead their file. The stable sort keeps
    // errors on the same line in the order they were found.
    std::stable_sort(result_.errors.begin(), result_.errors.end(), [](const Diagnostic& a, const Diagnostic& b) {
      return std::tie(a.path, a.line) < std::tie(b.path, b.line);
    });
    return std::move(result_);
  }

  // A reference, not a copy: the caller's vector must outlive the compiler.
  const std::vector<ArbFile>& files_;
  // readLanguage() looks up the template here while holding a reference to another entry; std::map
  // keeps such references valid.
  std::map<std::string, LoadedFile> loaded_;
  std::map<std::string, size_t> index_;  // key -> position in the catalog
  std::set<std::string> rejected_;       // template keys already reported
  std::vector<std::pair<std::string, std::string>> sameTextAs_;
  CompileResult result_;
};

}  // namespace

// With all parts set: "app_de.arb:12: error: key 'title' (de): " and then the message.
std::string Diagnostic::format() const {
  std::string out = path;
  if (line > 0) out += ":" + std::to_string(line);
  out += ": error: ";
  if (!key.empty()) out += "key '" + key + "' ";
  if (!language.empty()) out += "(" + language + ")";
  if (!key.empty() || !language.empty()) out += ": ";
  return out + message;
}

const std::vector<std::string>& supportedLanguages() {
  // load() refuses a file whose language is not listed here. The match is exact, so "pt-BR" is not
  // covered by "pt".
  static const std::vector<std::string> languages{"ar", "de", "en", "es", "fr", "pt"};
  return languages;
}

CompileResult compileCatalog(const std::vector<ArbFile>& files, const std::string& templateLanguage) {
  return Compiler(files, templateLanguage).run();
}

}  // namespace tavro::l10ngen
