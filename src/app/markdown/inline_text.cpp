/*
 * Holds text with styled ranges and cuts it into pieces or shortened copies whose ranges still
 * match. InlineTextBuilder gathers text, runs and targets by appending, then hands them to the
 * InlineText constructor, which allocates the shared styles only when there are runs or targets.
 * Cutting relies on runs being in order and not overlapping, as append() makes them. Run positions
 * count UTF-16 code units from the start of their own text, so a cut at the front has to shift
 * them.
 */
#include "markdown/inline_text.h"

#include <algorithm>
#include <utility>

#include "markdown/span_layout.h"

namespace tavro {

namespace {

bool isTrimmable(QChar c) { return c.isSpace() || c == QChar::LineSeparator; }

}  // namespace

// One static empty value lets runs() and targets() return references even when a text has no
// styles.
const InlineText::Styles& InlineText::noStyles() {
  static const Styles kNone;
  return kNone;
}

InlineText::InlineText(QString text, QList<InlineRun> runs, QStringList targets) : text_(std::move(text)) {
  // Texts are built by appending, which leaves room to grow: a reply keeps
  // its rows for as long as it is shown, so each keeps its own size only.
  if (text_.capacity() > text_.size()) text_.squeeze();
  if (runs.isEmpty() && targets.isEmpty()) return;
  // Filled through a non-const pointer first, since styles_ gives only const access once it holds
  // them.
  auto* styles = new Styles;
  styles->runs = std::move(runs);
  styles->targets = std::move(targets);
  if (styles->runs.capacity() > styles->runs.size()) styles->runs.squeeze();
  if (styles->targets.capacity() > styles->targets.size()) styles->targets.squeeze();
  styles_.reset(styles);
}

InlineText InlineText::plain(const QString& text) { return InlineText(text, {}, {}); }

const QList<InlineRun>& InlineText::runs() const { return styles_ ? styles_->runs : noStyles().runs; }
const QStringList& InlineText::targets() const { return styles_ ? styles_->targets : noStyles().targets; }

Qt::LayoutDirection InlineText::direction() const { return paragraphDirection(text(), Qt::LayoutDirectionAuto); }

QString InlineText::plainText() const {
  QString out = text();
  out.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return out;
}

bool InlineText::hasLinks() const {
  return std::any_of(runs().begin(), runs().end(), [](const InlineRun& r) { return r.flags & InlineRun::link; });
}

// The end of a run is exclusive: a link with start 3 and length 4 covers positions 3 to 6. A
// target index outside the list gives an empty string, which still counts as a link.
std::optional<QString> InlineText::targetAt(qsizetype position) const {
  for (const InlineRun& r : runs()) {
    if (!(r.flags & InlineRun::link) || position < r.start || position >= r.start + r.length) continue;
    return r.target >= 0 && r.target < targets().size() ? targets().at(r.target) : QString();
  }
  return std::nullopt;
}

InlineText InlineText::truncated(qsizetype length, const QString& tail) const {
  const QString& all = text();
  // A length below zero or past the end is clamped; the tail is added even when nothing was cut.
  qsizetype end = std::clamp<qsizetype>(length, 0, all.size());
  if (end > 0 && end < all.size() && QChar::isHighSurrogate(all.at(end - 1).unicode())) --end;
  while (end > 0 && all.at(end - 1).isSpace()) --end;
  QList<InlineRun> kept;
  for (InlineRun run : runs()) {
    if (run.start >= end) break;
    // A run at 4 with length 10, cut at 9, keeps length 5.
    run.length = std::min(run.start + run.length, end) - run.start;
    if (run.length > 0) kept.append(run);
  }
  return InlineText(all.left(end) + tail, kept, targets());
}

// Looks back from the limit, first for a line break and then for a blank. With maxLength 10 from
// position 0, it tries ends 10 down to 6: a line break at index 6 gives end 7, even if a blank
// stands at index 8.
QList<qsizetype> InlineText::pieceEnds(qsizetype maxLength) const {
  const QString& all = text_;
  QList<qsizetype> ends;
  for (qsizetype from = 0; from < all.size();) {
    qsizetype end = all.size();
    if (end - from > maxLength) {
      const qsizetype limit = from + maxLength;
      const qsizetype half = from + maxLength / 2;
      end = 0;
      for (qsizetype i = limit; i > half && !end; --i)
        if (all.at(i - 1) == QChar::LineSeparator) end = i;
      for (qsizetype i = limit; i > half && !end; --i)
        if (all.at(i - 1).isSpace()) end = i;
      // Stepping back before a split pair needs maxLength of at least 2, or the end could equal
      // the start and the loop would not advance; split() checks this first.
      if (!end) end = QChar::isHighSurrogate(all.at(limit - 1).unicode()) ? limit - 1 : limit;
    }
    ends.append(end);
    from = end;
  }
  return ends;
}

InlineText InlineText::piece(qsizetype from, qsizetype end) const {
  const QList<InlineRun>& all = runs();
  // Runs follow one another, so their ends rise.
  auto r = std::partition_point(all.begin(), all.end(),
                                [from](const InlineRun& run) { return run.start + run.length <= from; });
  QList<InlineRun> kept;
  for (; r != all.end() && r->start < end; ++r) {
    InlineRun cut = *r;
    const qsizetype a = std::max(cut.start, from);
    const qsizetype b = std::min(cut.start + cut.length, end);
    if (b <= a) continue;
    // Positions become relative to the piece: a run at 5 with length 10, cut to 10 up to 20,
    // becomes start 0 and length 5. Target indexes stay valid because the whole target list goes
    // along.
    cut.start = a - from;
    cut.length = b - a;
    kept.append(cut);
  }
  return InlineText(text_.mid(from, end - from), kept, targets());
}

QList<InlineText> InlineText::split(qsizetype maxLength) const& {
  if (text_.size() <= maxLength || maxLength < 2) return {*this};
  QList<InlineText> out;
  qsizetype from = 0;
  for (const qsizetype end : pieceEnds(maxLength)) {
    out.append(piece(from, end));
    from = end;
  }
  return out;
}

QList<InlineText> InlineText::split(qsizetype maxLength) && {
  // Cut from the end, the text shortened after each piece: a paragraph of
  // megabytes is not held twice while it is cut.
  if (text_.size() <= maxLength || maxLength < 2 || !text_.isDetached()) return std::as_const(*this).split(maxLength);
  // All ends are found before any cutting. Shortening the tail leaves earlier offsets unchanged,
  // so they hold through the loop, after which this text is empty.
  const QList<qsizetype> ends = pieceEnds(maxLength);
  QList<InlineText> out(ends.size());
  for (qsizetype k = ends.size() - 1; k >= 0; --k) {
    const qsizetype from = k > 0 ? ends[k - 1] : 0;
    out[k] = piece(from, ends[k]);
    text_.truncate(from);
    text_.squeeze();
  }
  return out;
}

bool InlineText::operator==(const InlineText& other) const {
  // Copies share their characters, so equal pointers and sizes settle it without reading the text.
  const bool sameText = (text_.constData() == other.text_.constData() && text_.size() == other.text_.size()) ||
                        text_ == other.text_;
  return sameText && (styles_ == other.styles_ || (runs() == other.runs() && targets() == other.targets()));
}

void InlineTextBuilder::append(const QString& text, quint8 flags, const QString& target) {
  if (text.isEmpty()) return;
  const bool isLink = flags & InlineRun::link;
  int targetIndex = -1;
  if (isLink) {
    // Only the last target is looked at: searching them all would cost the
    // square of the links in one paragraph.
    if (targets_.isEmpty() || targets_.last() != target) targets_.append(target);
    targetIndex = int(targets_.size() - 1);
  }
  // Consecutive pieces with the same style make one run.
  if (flags != 0 && !runs_.isEmpty()) {
    InlineRun& last = runs_.last();
    // Unstyled text adds no run, so the last run may end before the text does; the same style then
    // needs a new run.
    if (last.start + last.length == text_.size() && last.flags == flags && last.target == targetIndex) {
      last.length += text.size();
      text_ += text;
      return;
    }
  }
  // The run starts at the old text size, so it must be added before the text grows.
  if (flags != 0) runs_.append(InlineRun{text_.size(), text.size(), flags, targetIndex});
  text_ += text;
}

void InlineTextBuilder::trim() {
  qsizetype head = 0;
  while (head < text_.size() && isTrimmable(text_.at(head))) ++head;
  qsizetype end = text_.size();
  while (end > head && isTrimmable(text_.at(end - 1))) --end;
  if (head == 0 && end == text_.size()) return;
  QList<InlineRun> kept;
  for (InlineRun r : runs_) {
    // With two blanks, "hi" and one blank under a single run of length 5, head is 2 and end is 4,
    // so the run becomes start 0 and length 2.
    const qsizetype from = std::max(r.start, head);
    const qsizetype to = std::min(r.start + r.length, end);
    if (to <= from) continue;
    r.start = from - head;
    r.length = to - from;
    kept.append(r);
  }
  runs_ = kept;
  text_ = text_.mid(head, end - head);
}

InlineText InlineTextBuilder::build() const { return InlineText(text_, runs_, targets_); }

InlineText InlineTextBuilder::take() {
  // Each exchange leaves its member empty, so the builder can start a new text at once.
  InlineText out(std::exchange(text_, QString()), std::exchange(runs_, {}), std::exchange(targets_, {}));
  return out;
}

void InlineTextBuilder::clear() {
  text_.clear();
  runs_.clear();
  targets_.clear();
}

}  // namespace tavro

#include "moc_inline_text.cpp"
