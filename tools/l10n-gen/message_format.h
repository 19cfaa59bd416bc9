#pragma once
// The catalog's message notation: ICU MessageFormat with positional
// placeholders {0}, {1}, plural and select forms. Apostrophes are plain
// characters (no quoting) and the plural count is written {N}, never '#'.

#include <optional>
#include <string>
#include <vector>

namespace tavro::l10ngen {

struct Node;
using Nodes = std::vector<Node>;

/// One form of a plural or select message: its selector and its text.
struct Branch {
  std::string selector;
  Nodes body;
};

/// A piece of a message: fixed text, a placeholder, or a plural or select form
/// chosen by a placeholder.
struct Node {
  enum class Kind { Text, Placeholder, Plural, Select };
  Kind kind = Kind::Text;
  std::string text;  // Kind::Text, UTF-8
  int index = -1;    // the parameter, for every other kind
  std::vector<Branch> branches;
};

/// The plural categories, in the order the files write them.
inline const std::vector<std::string>& pluralCategories() {
  static const std::vector<std::string> categories{"zero", "one", "two", "few", "many", "other"};
  return categories;
}

struct ParseResult {
  Nodes nodes;
  std::optional<std::string> error;  // set when the text does not parse
};

/// Parses one message text. The error names what is wrong and where.
ParseResult parseMessage(const std::string& text);

/// Every placeholder index the message refers to, with how each is used.
struct PlaceholderUse {
  int index;
  Node::Kind kind;  // Placeholder, Plural or Select
};
void collectUses(const Nodes& nodes, std::vector<PlaceholderUse>& out);

}  // namespace tavro::l10ngen
