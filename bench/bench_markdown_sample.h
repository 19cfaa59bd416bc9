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

// A reply of about `megabytes` million characters, the long reply repeated.
inline QString longText(double megabytes) {
  const QString unit = longReply(2000);
  QString text;
  while (double(text.size()) < megabytes * 1e6) text += unit;
  return text;
}

// A table of 10,000 rows of 20 cells: 200,000 cells.
inline QString bigTable() {
  QString text = QStringLiteral("| ") + QStringLiteral("head | ").repeated(20) + QStringLiteral("\n|") +
                 QStringLiteral("---|").repeated(20) + QLatin1Char('\n');
  for (int r = 0; r < 10000; ++r) {
    text += QLatin1Char('|');
    for (int c = 0; c < 20; ++c) text += QStringLiteral(" r%1c%2 |").arg(r).arg(c);
    text += QLatin1Char('\n');
  }
  return text;
}

}  // namespace tavro::bench
