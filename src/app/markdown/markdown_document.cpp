#include "markdown/markdown_document.h"

#include <QElapsedTimer>
#include <QVariantList>
#include <algorithm>

#include "util/memory_release.h"

namespace tavro {

QList<int> MarkdownDocument::changedRoles(const MarkdownBlock& a, const MarkdownBlock& b) const {
  using R = MarkdownDocument;
  QList<int> roles;
  if (a.kind != b.kind) roles << R::KindRole;
  if (!(a.content == b.content)) roles << R::ContentRole;
  if (a.code() != b.code()) roles << R::CodeRole;
  if (a.language() != b.language()) roles << R::LanguageRole;
  if (a.level != b.level) roles << R::LevelRole;
  if (!(a.table() == b.table())) roles << R::TableRole;
  if (a.address() != b.address()) roles << R::AddressRole;
  if (a.imageName() != b.imageName()) roles << R::ImageNameRole;
  if (a.spacing != b.spacing) roles << R::SpacingRole;
  if (a.inset != b.inset) roles << R::InsetRole;
  if (a.decorations != b.decorations) roles << R::DecorationsRole;
  if (a.quoted != b.quoted) roles << R::QuotedRole;
  return roles;
}

MarkdownDocument::MarkdownDocument(QObject* parent) : RecordListModel(parent) {
  next_.setSingleShot(true);
  next_.setInterval(0);
  connect(&next_, &QTimer::timeout, this, [this] {
    // Steps go on while the turn is young: each turn's rows cost a frame to
    // draw, so a text of many quick steps would otherwise take a frame each.
    QElapsedTimer turn;
    turn.start();
    while (parsedTo_ < length_) {
      parseNext();
      if (turn.elapsed() >= kTurnMs) break;
    }
  });
}

void MarkdownDocument::setParseStep(int step) {
  step = std::max(step, 0);
  if (step == parseStep_) return;
  parseStep_ = step;
  step_ = step;
  emit parseStepChanged();
}

void MarkdownDocument::setSource(const QString& text, qsizetype length) {
  length = std::clamp<qsizetype>(length, 0, text.size());
  const bool same = length == length_ && text.constData() == source_.constData();
  if (same) return;
  // Sharing the buffer means equal content; else compare what was shown.
  const bool extends = length >= length_ && (text.constData() == source_.constData() ||
                                             QStringView(text).first(length_) == QStringView(source_).first(length_));
  if (!extends) {
    stable_ = 0;
    committedRows_ = 0;
    committedContext_ = {};
    wholeParse_ = false;
    scannedTo_ = 0;
  }
  const bool changed = !extends || length != length_;
  source_ = text;
  length_ = length;
  scanForReferences();
  if (wholeParse_ && stable_ > 0) {
    stable_ = 0;
    committedRows_ = 0;
    committedContext_ = {};
  }

  parseNext();
  if (changed) emit textChanged();
}

// One step: from the start of the last unfinished top-level block to the end
// of the text, or with a parse step to a line break at most that far on.
void MarkdownDocument::parseNext() {
  qsizetype end = length_;
  if (parseStep_ > 0 && !wholeParse_ && end - stable_ > step_) {
    const QStringView shown = QStringView(source_).first(length_);
    const qsizetype back = shown.first(stable_ + step_).lastIndexOf(QLatin1Char('\n'));
    const qsizetype on = back >= stable_ ? back : shown.indexOf(QLatin1Char('\n'), stable_ + step_);
    end = on >= 0 ? on + 1 : length_;
  }
  const qsizetype before = stable_;
  const QStringView tail = QStringView(source_).mid(stable_, end - stable_);
  lastParsed_ = tail.size();
  ParsedMarkdown parsed = parseMarkdown(tail, committedContext_);
  const bool more = end < length_;
  // Said before the first step's rows arrive, so views take them as partial.
  if (more && !parsing_) {
    parsing_ = true;
    emit parsingChanged();
  }
  // Rows before committedRows_ stay as they are (after a reset there are none).
  replaceFrom(committedRows_, std::move(parsed.rows));
  if (!wholeParse_) commit(parsed);
  parsedTo_ = end;
  if (more) {
    // A block longer than a step: take twice as much next time, so the work
    // stays in proportion to the text.
    step_ = stable_ == before ? step_ * 2 : parseStep_;
    next_.start();
  } else {
    step_ = parseStep_;
    next_.stop();
  }
  if (!more && parsing_) {
    parsing_ = false;
    emit parsingChanged();
    // The steps of a long text leave megabytes freed between its rows,
    // resident until given back.
    if (!more && length_ >= kReleaseAfterLength) releaseFreedMemory();
  }
}

void MarkdownDocument::scanForReferences() {
  if (wholeParse_) return;
  const QStringView shown = QStringView(source_).first(length_);
  qsizetype at = scannedTo_;
  while (at < shown.size()) {
    qsizetype end = shown.indexOf(QLatin1Char('\n'), at);
    const bool complete = end >= 0;
    if (!complete) end = shown.size();
    if (mayDefineReference(shown.mid(at, end - at))) {
      wholeParse_ = true;
      return;
    }
    if (!complete) return;  // checked again once the line is whole
    at = end + 1;
    scannedTo_ = at;
  }
}

// Rows from `from` on become `tail`: equal rows stay silent, changed ones
// name their roles, the list grows or shrinks at its end.
void MarkdownDocument::replaceFrom(int from, QList<MarkdownBlock> tail) {
  const int oldCount = int(size()) - from;
  const int newCount = int(tail.size());
  for (int i = 0; i < newCount; ++i) tail[i].index = from + i;
  for (int i = 0; i < std::min(oldCount, newCount); ++i) replaceRow(from + i, std::move(tail[i]));
  if (newCount > oldCount) {
    if (oldCount > 0) tail.remove(0, oldCount);
    appendNew(std::move(tail));
  } else {
    truncate(from + newCount);
  }
}

// Top-level blocks before the last one that started on a finished line are
// final: the next parse starts at that block. One more finished line is
// required, because a table's delimiter row turns the line above it into a
// head row after the fact.
void MarkdownDocument::commit(const ParsedMarkdown& parsed) {
  for (qsizetype k = parsed.tops.size() - 1; k >= 1; --k) {
    const ParsedMarkdown::Top& top = parsed.tops[k];
    // A start of 0 marks text split off a table's head: it lies after the table's start.
    if (top.startLine < 1 || parsed.tops[k - 1].startLine < 1) continue;
    if (top.startLine + 1 > parsed.completeLines) continue;
    int openQuotes = committedContext_.openQuotes;
    for (qsizetype i = k - 1; i >= 0; --i) {
      if (parsed.tops[i].rowCount == 0) continue;
      openQuotes = parsed.tops[i].endQuotes;
      break;
    }
    stable_ += parsed.lineStarts[top.startLine - 1];
    committedRows_ += top.firstRow;
    committedContext_ = MarkdownContext{committedRows_ > 0, openQuotes, top.tableRest};
    return;
  }
}

QVariant MarkdownDocument::roleData(const MarkdownBlock& b, int role) const {
  switch (role) {
    case KindRole:
      return int(b.kind);
    case ContentRole:
      return QVariant::fromValue(b.content);
    case CodeRole:
      return b.code();
    case LanguageRole:
      return b.language();
    case LevelRole:
      return b.level;
    case TableRole:
      return QVariant::fromValue(b.table());
    case AddressRole:
      return b.address();
    case ImageNameRole:
      return b.imageName();
    case SpacingRole:
      return b.spacing;
    case InsetRole:
      return b.inset;
    case DecorationsRole: {
      QVariantList list;
      for (const MarkdownDecoration& d : b.decorations) list.append(QVariant::fromValue(d));
      return list;
    }
    case QuotedRole:
      return b.quoted;
    default:
      return {};
  }
}

QHash<int, QByteArray> MarkdownDocument::roleNames() const {
  return {{KindRole, "kind"},         {ContentRole, "content"},     {CodeRole, "code"},
          {LanguageRole, "language"}, {LevelRole, "level"},         {TableRole, "table"},
          {AddressRole, "address"},   {ImageNameRole, "imageName"}, {SpacingRole, "spacing"},
          {InsetRole, "inset"},       {DecorationsRole, "decorations"}, {QuotedRole, "quoted"}};
}

QString markdownSelectableText(const QString& source) {
  MarkdownDocument document;
  document.setText(source);
  QStringList lines;
  for (const MarkdownBlock& block : document.blocks()) {
    switch (block.kind) {
      case MarkdownKind::Paragraph:
      case MarkdownKind::Heading:
        lines << block.content.text();
        break;
      case MarkdownKind::Code:
        lines << block.code();
        break;
      default:
        break;
    }
  }
  return lines.join(QLatin1Char('\n')).replace(QChar(0x2028), QLatin1Char('\n'));
}

}  // namespace tavro

#include "moc_markdown_document.cpp"
