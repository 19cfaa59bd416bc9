#pragma once
// The long reply both Markdown benchmarks stream: sections of headings,
// prose with inline styles and links, lists, quotes, code and tables.

#include <QString>

namespace tavro::bench {

inline QString longReply(int lines = 2000) {
  QString out;
  int written = 0;
  for (int n = 1; written < lines; ++n) {
    const QString section = QStringLiteral(
        "## Section %1: what to change\n\n"
        "The first part explains **why** the change matters, with *some emphasis*, a bit of `inline code`\n"
        "and a [reference link](https://example.com/docs/%1) that is copied when tapped.\n"
        "A third line keeps the paragraph going for a while longer than one line of the view.\n\n"
        "- a first point about the plan\n"
        "- a second point with ~~an old idea~~ a new one\n"
        "  - a nested detail\n"
        "1. run the tests\n"
        "2. read the output\n\n"
        "> A quoted remark that spans\n"
        "> two lines of the source.\n\n"
        "```python\n"
        "def step_%1(values):\n"
        "    return [v * 2 for v in values if v > %1]\n"
        "```\n\n"
        "| name | value |\n"
        "|------|------:|\n"
        "| alpha | %1 |\n"
        "| beta | %2 |\n\n")
                                .arg(n)
                                .arg(n * 7);
    out += section;
    written += int(section.count(QLatin1Char('\n')));
  }
  return out;
}

}  // namespace tavro::bench
