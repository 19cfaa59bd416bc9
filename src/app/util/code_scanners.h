#pragma once
// The scanners behind highlightCode; each appends spans in increasing order.

#include <QList>
#include <QString>
#include <QStringView>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "util/code_highlight.h"

namespace tavro::code_scan {

/// How the keyword scanner reads one language.
struct Lang {
  std::unordered_set<std::u16string_view> keywords;
  std::vector<std::u16string_view> lineComments;
  bool blockComments = false;
  bool backticks = false;
  bool tripleQuotes = false;
  bool dollarVariables = false;
  bool ignoreCase = false;
  /// Data, not code: quoted and plain keys are properties, words may hold
  /// "-" and ".", no functions, types or annotations.
  bool data = false;
};

/// The keyword scanner's language, or null; the table is made on first use.
const Lang* langOf(QStringView key);

void generic(QStringView text, int start, int end, const Lang& lang, QList<CodeSpan>& out);
void css(QStringView text, int start, int end, QList<CodeSpan>& out);
void markdown(QStringView text, QList<CodeSpan>& out);
void markup(QStringView text, int end, QList<CodeSpan>& out);

}  // namespace tavro::code_scan
