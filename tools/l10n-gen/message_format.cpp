/*
 * Parses one message text into a tree of nodes by recursive descent and lists the placeholders
 * such a tree uses. Text runs and arguments are read by two methods that call each other, since a
 * plural or select form holds a whole message of its own. They share a read position and one error
 * slot. A failure fills the slot and moves the position to the end, which stops every level of the
 * recursion.
 */
#include "message_format.h"

#include <algorithm>
#include <cctype>

namespace tavro::l10ngen {
namespace {

class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  ParseResult run() {
    ParseResult result;
    result.nodes = parseNodes(/*inBranch=*/false);
    if (!error_ && pos_ < text_.size()) fail("unmatched '}'");
    result.error = error_;
    return result;
  }

 private:
  // Text up to the end, or up to the '}' that closes the current branch.
  Nodes parseNodes(bool inBranch) {
    Nodes nodes;
    std::string pending;
    const auto flush = [&] {
      if (pending.empty()) return;
      // A moved-from string has an unspecified value, so the clear below is needed before more
      // text is appended.
      nodes.push_back(Node{Node::Kind::Text, std::move(pending), -1, {}});
      pending.clear();
    };
    while (!error_ && pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '{') {
        flush();
        if (auto node = parseArgument()) nodes.push_back(std::move(*node));
      } else if (c == '}') {
        // The brace stays unread: parseArgument consumes it, and can tell a closed form from one
        // that ran into the end of the text.
        if (inBranch) break;
        fail("unmatched '}'");
      } else {
        pending += c;
        ++pos_;
      }
    }
    flush();
    return nodes;
  }

  // Entered with the position on '{'; on success it is just past the matching '}'.
  std::optional<Node> parseArgument() {
    const size_t open = pos_++;
    skipSpace();
    const size_t start = pos_;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    if (pos_ == start) {
      const std::string name = word();
      if (!name.empty()) return fail("placeholder {" + name + "} must be positional ({0}, {1}, …)", open);
      return fail("'{' must open a placeholder such as {0}", open);
    }
    // At most three digits pass, so the index lies in 0 to 999 and std::stoi cannot overflow.
    if (pos_ - start > 3) return fail("placeholder number too large", open);
    const int index = std::stoi(text_.substr(start, pos_ - start));
    skipSpace();
    if (pos_ >= text_.size()) return fail("unclosed '{'", open);
    if (text_[pos_] == '}') {
      ++pos_;
      return Node{Node::Kind::Placeholder, {}, index, {}};
    }
    if (text_[pos_] != ',') return fail("expected '}' or ',' after the placeholder number", pos_);
    ++pos_;
    skipSpace();
    const std::string type = word();
    Node::Kind kind;
    if (type == "plural") {
      kind = Node::Kind::Plural;
    } else if (type == "select") {
      kind = Node::Kind::Select;
    } else if (type.empty()) {
      return fail("expected 'plural' or 'select' after '{" + std::to_string(index) + ",'", pos_);
    } else {
      // The position is already past the word, so its length is subtracted to make the excerpt
      // start at the word itself.
      return fail("unsupported form '" + type + "' (only plural and select)", pos_ - type.size());
    }
    skipSpace();
    if (pos_ >= text_.size() || text_[pos_] != ',') return fail("expected ',' after '" + type + "'", pos_);
    ++pos_;
    Node node{kind, {}, index, {}};
    for (;;) {
      skipSpace();
      if (pos_ >= text_.size()) return fail("unclosed '{" + std::to_string(index) + ", " + type + "'", open);
      if (text_[pos_] == '}') {
        ++pos_;
        break;
      }
      const size_t selectorAt = pos_;
      std::string selector = word();
      if (selector.empty()) {
        // Reading this character is in range: the end was ruled out above and the empty word
        // consumed nothing.
        if (text_[pos_] == '=') return fail("explicit values such as '=0' are not supported: use zero/one/two", pos_);
        return fail("expected a form name", pos_);
      }
      if (kind == Node::Kind::Plural) {
        const auto& categories = pluralCategories();
        if (std::find(categories.begin(), categories.end(), selector) == categories.end())
          return fail("unknown plural category '" + selector + "' (zero, one, two, few, many, other)", selectorAt);
      }
      for (const Branch& branch : node.branches)
        if (branch.selector == selector) return fail("form '" + selector + "' appears twice", selectorAt);
      skipSpace();
      if (pos_ >= text_.size() || text_[pos_] != '{')
        return fail("expected '{' after the form name '" + selector + "'", pos_);
      const size_t bodyOpen = pos_++;
      Nodes body = parseNodes(/*inBranch=*/true);
      // A failure inside the body has moved the position to the end, which would otherwise look
      // like an unclosed form.
      if (error_) return std::nullopt;
      if (pos_ >= text_.size()) return fail("unclosed form '" + selector + "'", bodyOpen);
      ++pos_;  // the branch's '}'
      node.branches.push_back(Branch{std::move(selector), std::move(body)});
    }
    const auto hasForm = [&node](const char* name) {
      return std::any_of(node.branches.begin(), node.branches.end(),
                         [name](const Branch& branch) { return branch.selector == name; });
    };
    const std::string head = "{" + std::to_string(index) + ", " + type + "}";
    // Both checks wait for the closing brace because forms may come in any order. They point at
    // the opening brace, as a missing form has no place of its own.
    if (!hasForm("other")) return fail(head + " has no 'other' form", open);
    if (kind == Node::Kind::Plural && !hasForm("one")) return fail(head + " has no 'one' form", open);
    return node;
  }

  // Returns an empty string without moving when no word starts here; callers use that to detect a
  // missing name.
  std::string word() {
    const size_t start = pos_;
    while (pos_ < text_.size()) {
      const unsigned char c = static_cast<unsigned char>(text_[pos_]);
      if (!std::isalnum(c) && c != '_' && c != '-') break;
      ++pos_;
    }
    return text_.substr(start, pos_ - start);
  }

  void skipSpace() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }

  std::nullopt_t fail(const std::string& message) { return fail(message, pos_); }

  // Keeps the first error only, as later ones may just follow from it. The returned nullopt
  // converts to an empty node, so parseArgument can fail in one return statement.
  std::nullopt_t fail(const std::string& message, size_t at) {
    if (!error_) error_ = message + " at «" + excerpt(at) + "»";
    pos_ = text_.size();
    return std::nullopt;
  }

  // Up to 24 bytes of the text from `at`, not cutting a UTF-8 sequence.
  std::string excerpt(size_t at) const {
    at = std::min(at, text_.size());
    // The cut moves forward past continuation bytes: if a two-byte character starts at the 24th
    // byte, the excerpt takes 25 bytes.
    size_t end = std::min(at + 24, text_.size());
    while (end < text_.size() && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) ++end;
    std::string out = text_.substr(at, end - at);
    if (end < text_.size()) out += "…";
    return out;
  }

  // Held by reference, so the text must outlive the parser; parseMessage uses the parser within a
  // single expression.
  const std::string& text_;
  size_t pos_ = 0;
  std::optional<std::string> error_;
};

}  // namespace

ParseResult parseMessage(const std::string& text) { return Parser(text).run(); }

// Appends in reading order, a form's own index before those in its branches, and keeps repeats.
// For "{0, plural, one {{0} file} other {{0} files}}" it adds 0 as Plural, then 0 twice as
// Placeholder.
void collectUses(const Nodes& nodes, std::vector<PlaceholderUse>& out) {
  for (const Node& node : nodes) {
    if (node.kind == Node::Kind::Text) continue;
    out.push_back(PlaceholderUse{node.index, node.kind});
    for (const Branch& branch : node.branches) collectUses(branch.body, out);
  }
}

}  // namespace tavro::l10ngen
