// The languages of the keyword scanner. Eight C-like languages share a base
// of control-flow and literal words; "c" also stands in for C++, Ruby, Elixir,
// Lua, R, GraphQL, Terraform, Protocol Buffers and Solidity, "shell" for
// Dockerfiles.
#include <QHash>
#include <vector>

#include "util/code_scanners.h"

namespace tavro::code_scan {

namespace {

// Added by make to the rows with commonBase set. Each piece of the literal but the last ends in a
// space, because wordsOf splits on spaces and a missing one would join two words across the
// pieces, here "class" and "import".
constexpr std::u16string_view kCommonBase =
    u"if else for while do switch case default break continue return try catch finally throw new class "
    u"import export true false null this super";

// Word lists are written as one literal, words separated by spaces, so that
// the views into them stay valid for the life of the program.
struct Row {
  const char* key;
  // Prefixes separated by one space: "// #" stands for both "//" and "#".
  std::u16string_view lineComments;
  bool block;
  bool backtick;
  bool triple;
  // Words that start with "$" become variables, and a "#" right after "$" opens no comment.
  bool dollar;
  // The scanner lowers only the word it has read, so the keywords of such a row must be written in
  // lower case to match.
  bool ignoreCase;
  bool data;
  // When false, the row's own words must be the complete list, so "go" and "rust" spell out words
  // such as "if" and "return" themselves.
  bool commonBase;
  std::u16string_view keywords;
};

// Cuts the list at each space without copying characters: "// #" gives "//" and "#", an empty list
// gives no words. Two spaces in a row would give an empty word, and as a comment prefix that would
// match at every position, so exactly one space must separate words.
std::vector<std::u16string_view> wordsOf(std::u16string_view list) {
  std::vector<std::u16string_view> words;
  while (!list.empty()) {
    const size_t space = list.find(u' ');
    // For the last word `space` is npos, and substr then takes the rest of the list.
    words.push_back(list.substr(0, space));
    if (space == std::u16string_view::npos) break;
    list.remove_prefix(space + 1);
  }
  return words;
}

// The views stored in the Lang point into the string literals, not into the row, so the Lang may
// outlive the local table in makeLangs.
Lang make(const Row& row) {
  Lang lang;
  lang.lineComments = wordsOf(row.lineComments);
  lang.blockComments = row.block;
  lang.backticks = row.backtick;
  lang.tripleQuotes = row.triple;
  lang.dollarVariables = row.dollar;
  lang.ignoreCase = row.ignoreCase;
  lang.data = row.data;
  for (const auto word : wordsOf(row.keywords)) lang.keywords.insert(word);
  if (row.commonBase) {
    for (const auto word : wordsOf(kCommonBase)) lang.keywords.insert(word);
  }
  return lang;
}

// Keys must stay unique, as a later row with the same key would replace the earlier one. The
// markup scanner takes the "js" entry for script content without a null test, so that row must
// remain.
QHash<QString, Lang> makeLangs() {
  // key, line comments, block, backtick, triple, dollar, ignore case, data, common base, own words
  const Row rows[] = {
      {"js", u"//", true, true, false, false, false, false, true,
       u"const let var function async await from of in instanceof typeof void delete yield extends static "
       u"get set undefined interface type enum implements public private protected readonly as declare "
       u"namespace keyof"},
      {"dart", u"//", true, false, true, false, false, false, true,
       u"final const var void async await extends with implements static late required is as in enum "
       u"mixin extension factory get set yield library part show hide typedef sealed base interface when "
       u"dynamic override"},
      {"php", u"// #", true, false, false, true, false, false, true,
       u"function fn public private protected static namespace use extends implements interface trait "
       u"abstract final echo foreach as match readonly enum array isset empty require require_once "
       u"include const self parent php"},
      {"python", u"#", false, false, true, false, false, false, false,
       u"def class return if elif else for while in not and or is import from as with try except finally "
       u"raise pass break continue lambda yield async await global nonlocal True False None self match "
       u"case assert del"},
      {"kotlin", u"//", true, false, true, false, false, false, true,
       u"fun val var object interface data sealed when is in as override private public internal "
       u"companion suspend package enum open lateinit"},
      {"swift", u"//", true, false, true, false, false, false, true,
       u"func let var struct enum protocol extension guard in is as self Self nil some any private public "
       u"static override init async await"},
      {"java", u"//", true, false, false, false, false, false, true,
       u"public private protected static final void extends implements interface package abstract enum "
       u"int long double float boolean char var record instanceof"},
      {"go", u"//", true, true, false, false, false, false, false,
       u"package import func return if else for range switch case default break continue go defer select "
       u"chan map struct interface type var const nil true false string int error bool"},
      {"rust", u"//", true, false, false, false, false, false, false,
       u"fn let mut pub use mod struct enum impl trait for in if else match loop while return self Self "
       u"crate super as where async await move ref const static true false dyn type unsafe"},
      {"csharp", u"//", true, false, false, false, false, false, true,
       u"using namespace public private protected internal static void var string int bool async await "
       u"override virtual interface struct enum record readonly get set foreach in is as"},
      {"c", u"// #", true, false, false, false, false, false, true,
       u"int char void struct static const unsigned long double float include define def end module "
       u"require local function then elif nil"},
      {"json", u"//", true, false, false, false, false, true, false, u"true false null"},
      {"yaml", u"#", false, false, false, false, false, true, false, u"true false null yes no on off"},
      {"ini", u"# ;", false, false, false, false, false, true, false, u"true false"},
      {"sql", u"--", true, false, false, false, true, false, false,
       u"select from where insert into values update set delete create table alter drop index primary key "
       u"foreign references not null and or join left right inner on group by order limit as default "
       u"unique integer text varchar boolean timestamp model enum"},
      {"shell", u"#", false, false, false, true, false, false, false,
       u"if then else elif fi for in do done while case esac function export echo return local cd set "
       u"FROM RUN COPY WORKDIR CMD ENV EXPOSE"},
  };
  QHash<QString, Lang> langs;
  for (const Row& row : rows) langs.insert(QString::fromLatin1(row.key), make(row));
  return langs;
}

}  // namespace

// The match is exact, letter case included, and a key without a row, such as "html", gives null.
// The pointer stays valid because the static table is const and does not change once built.
const Lang* langOf(QStringView key) {
  // Initialised once, even if several threads make the first call together.
  static const QHash<QString, Lang> langs = makeLangs();
  const auto it = langs.constFind(key.toString());
  return it == langs.cend() ? nullptr : &*it;
}

}  // namespace tavro::code_scan
