// The languages of the keyword scanner. Eight C-like languages share a base
// of control-flow and literal words; "c" also stands in for C++, Ruby, Elixir,
// Lua, R, GraphQL, Terraform, Protocol Buffers and Solidity, "shell" for
// Dockerfiles.
#include <QHash>
#include <initializer_list>

#include "util/code_scanners.h"

namespace tavro::code_scan {

namespace {

using Words = std::initializer_list<std::u16string_view>;

constexpr Words kCommonBase{u"if",      u"else",  u"for",   u"while", u"do",    u"switch", u"case",   u"default",
                            u"break",   u"continue", u"return", u"try", u"catch", u"finally", u"throw", u"new",
                            u"class",   u"import", u"export", u"true", u"false", u"null",    u"this",   u"super"};

struct Spec {
  const char* key;
  Words lineComments;
  bool block;
  bool backtick;
  bool triple;
  bool dollar;
  bool ignoreCase;
  bool data;
  bool commonBase;
  Words keywords;
};

Lang make(const Spec& spec) {
  Lang lang;
  lang.lineComments.assign(spec.lineComments.begin(), spec.lineComments.end());
  lang.blockComments = spec.block;
  lang.backticks = spec.backtick;
  lang.tripleQuotes = spec.triple;
  lang.dollarVariables = spec.dollar;
  lang.ignoreCase = spec.ignoreCase;
  lang.data = spec.data;
  if (spec.commonBase) lang.keywords.insert(kCommonBase.begin(), kCommonBase.end());
  lang.keywords.insert(spec.keywords.begin(), spec.keywords.end());
  return lang;
}

QHash<QString, Lang> makeLangs() {
  // key, line comments, block, backtick, triple, dollar, ignore case, data, common base, own words
  const Spec specs[] = {
      {"js", {u"//"}, true, true, false, false, false, false, true,
       {u"const", u"let", u"var", u"function", u"async", u"await", u"from", u"of", u"in", u"instanceof", u"typeof",
        u"void", u"delete", u"yield", u"extends", u"static", u"get", u"set", u"undefined", u"interface", u"type",
        u"enum", u"implements", u"public", u"private", u"protected", u"readonly", u"as", u"declare", u"namespace",
        u"keyof"}},
      {"dart", {u"//"}, true, false, true, false, false, false, true,
       {u"final", u"const", u"var", u"void", u"async", u"await", u"extends", u"with", u"implements", u"static",
        u"late", u"required", u"is", u"as", u"in", u"enum", u"mixin", u"extension", u"factory", u"get", u"set",
        u"yield", u"library", u"part", u"show", u"hide", u"typedef", u"sealed", u"base", u"interface", u"when",
        u"dynamic", u"override"}},
      {"php", {u"//", u"#"}, true, false, false, true, false, false, true,
       {u"function", u"fn", u"public", u"private", u"protected", u"static", u"namespace", u"use", u"extends",
        u"implements", u"interface", u"trait", u"abstract", u"final", u"echo", u"foreach", u"as", u"match",
        u"readonly", u"enum", u"array", u"isset", u"empty", u"require", u"require_once", u"include", u"const",
        u"self", u"parent", u"php"}},
      {"python", {u"#"}, false, false, true, false, false, false, false,
       {u"def", u"class", u"return", u"if", u"elif", u"else", u"for", u"while", u"in", u"not", u"and", u"or", u"is",
        u"import", u"from", u"as", u"with", u"try", u"except", u"finally", u"raise", u"pass", u"break", u"continue",
        u"lambda", u"yield", u"async", u"await", u"global", u"nonlocal", u"True", u"False", u"None", u"self",
        u"match", u"case", u"assert", u"del"}},
      {"kotlin", {u"//"}, true, false, true, false, false, false, true,
       {u"fun", u"val", u"var", u"object", u"interface", u"data", u"sealed", u"when", u"is", u"in", u"as",
        u"override", u"private", u"public", u"internal", u"companion", u"suspend", u"package", u"enum", u"open",
        u"lateinit"}},
      {"swift", {u"//"}, true, false, true, false, false, false, true,
       {u"func", u"let", u"var", u"struct", u"enum", u"protocol", u"extension", u"guard", u"in", u"is", u"as",
        u"self", u"Self", u"nil", u"some", u"any", u"private", u"public", u"static", u"override", u"init", u"async",
        u"await"}},
      {"java", {u"//"}, true, false, false, false, false, false, true,
       {u"public", u"private", u"protected", u"static", u"final", u"void", u"extends", u"implements", u"interface",
        u"package", u"abstract", u"enum", u"int", u"long", u"double", u"float", u"boolean", u"char", u"var",
        u"record", u"instanceof"}},
      {"go", {u"//"}, true, true, false, false, false, false, false,
       {u"package", u"import", u"func", u"return", u"if", u"else", u"for", u"range", u"switch", u"case",
        u"default", u"break", u"continue", u"go", u"defer", u"select", u"chan", u"map", u"struct", u"interface",
        u"type", u"var", u"const", u"nil", u"true", u"false", u"string", u"int", u"error", u"bool"}},
      {"rust", {u"//"}, true, false, false, false, false, false, false,
       {u"fn", u"let", u"mut", u"pub", u"use", u"mod", u"struct", u"enum", u"impl", u"trait", u"for", u"in", u"if",
        u"else", u"match", u"loop", u"while", u"return", u"self", u"Self", u"crate", u"super", u"as", u"where",
        u"async", u"await", u"move", u"ref", u"const", u"static", u"true", u"false", u"dyn", u"type", u"unsafe"}},
      {"csharp", {u"//"}, true, false, false, false, false, false, true,
       {u"using", u"namespace", u"public", u"private", u"protected", u"internal", u"static", u"void", u"var",
        u"string", u"int", u"bool", u"async", u"await", u"override", u"virtual", u"interface", u"struct", u"enum",
        u"record", u"readonly", u"get", u"set", u"foreach", u"in", u"is", u"as"}},
      {"c", {u"//", u"#"}, true, false, false, false, false, false, true,
       {u"int", u"char", u"void", u"struct", u"static", u"const", u"unsigned", u"long", u"double", u"float",
        u"include", u"define", u"def", u"end", u"module", u"require", u"local", u"function", u"then", u"elif",
        u"nil"}},
      {"json", {u"//"}, true, false, false, false, false, true, false, {u"true", u"false", u"null"}},
      {"yaml", {u"#"}, false, false, false, false, false, true, false,
       {u"true", u"false", u"null", u"yes", u"no", u"on", u"off"}},
      {"ini", {u"#", u";"}, false, false, false, false, false, true, false, {u"true", u"false"}},
      {"sql", {u"--"}, true, false, false, false, true, false, false,
       {u"select", u"from", u"where", u"insert", u"into", u"values", u"update", u"set", u"delete", u"create",
        u"table", u"alter", u"drop", u"index", u"primary", u"key", u"foreign", u"references", u"not", u"null",
        u"and", u"or", u"join", u"left", u"right", u"inner", u"on", u"group", u"by", u"order", u"limit", u"as",
        u"default", u"unique", u"integer", u"text", u"varchar", u"boolean", u"timestamp", u"model", u"enum"}},
      {"shell", {u"#"}, false, false, false, true, false, false, false,
       {u"if", u"then", u"else", u"elif", u"fi", u"for", u"in", u"do", u"done", u"while", u"case", u"esac",
        u"function", u"export", u"echo", u"return", u"local", u"cd", u"set", u"FROM", u"RUN", u"COPY", u"WORKDIR",
        u"CMD", u"ENV", u"EXPOSE"}},
  };
  QHash<QString, Lang> langs;
  for (const Spec& spec : specs) langs.insert(QString::fromLatin1(spec.key), make(spec));
  return langs;
}

}  // namespace

const Lang* langOf(QStringView key) {
  static const QHash<QString, Lang> langs = makeLangs();
  const auto it = langs.constFind(key.toString());
  return it == langs.cend() ? nullptr : &*it;
}

}  // namespace tavro::code_scan
