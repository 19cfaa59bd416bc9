#include "markdown/streaming_reveal.h"

#include <QSet>
#include <algorithm>
#include <cmath>

#include "markdown/markdown_document.h"

namespace tavro {

namespace {

// Keys of replies uncovered to the end; never cleared, never stored.
QSet<QString>& revealedKeys() {
  static QSet<QString> keys;
  return keys;
}

}  // namespace

StreamingReveal::StreamingReveal(QObject* parent) : QObject(parent) {}

StreamingReveal::~StreamingReveal() = default;

bool StreamingReveal::isRevealed(const QString& key) { return revealedKeys().contains(key); }

qsizetype StreamingReveal::cutFor(QStringView text, double shown) {
  const double whole = std::floor(shown);
  if (whole <= 0) return 0;
  if (whole >= double(text.size())) return text.size();
  qsizetype cut = qsizetype(whole);
  if (QChar::isHighSurrogate(text.at(cut - 1).unicode())) --cut;
  return cut;
}

qsizetype StreamingReveal::commonPrefix(QStringView a, QStringView b) {
  const qsizetype n = std::min(a.size(), b.size());
  qsizetype i = 0;
  while (i < n && a.at(i) == b.at(i)) ++i;
  return i;
}

bool StreamingReveal::animates() const { return (live_ || fresh_) && !isRevealed(key_); }

void StreamingReveal::componentComplete() {
  // First use: a reply that animates starts hidden, any other shows whole.
  started_ = true;
  shown_ = animates() ? 0 : double(text_.size());
  build();
  ensureTicking();
}

void StreamingReveal::setSource(const GrowingText& text) {
  if (text == text_) return;
  const GrowingText old = std::exchange(text_, text);
  // A rewrite (not an extension) hides again what no longer matches.
  if (started_ && !old.isPrefixOf(text_)) shown_ = std::min(shown_, double(commonPrefix(old.view(), text_.view())));
  emit textChanged();
  configurationChanged();
}

void StreamingReveal::setLive(bool live) {
  if (live == live_) return;
  live_ = live;
  emit liveChanged();
  configurationChanged();
}

void StreamingReveal::setFresh(bool fresh) {
  if (fresh == fresh_) return;
  fresh_ = fresh;
  emit freshChanged();
  configurationChanged();
}

void StreamingReveal::setRevealKey(const QString& key) {
  if (key == key_) return;
  key_ = key;
  emit revealKeyChanged();
}

void StreamingReveal::setReducedMotion(bool reduced) {
  if (reduced == reduced_) return;
  reduced_ = reduced;
  emit reducedMotionChanged();
  configurationChanged();
}

void StreamingReveal::setDocument(MarkdownDocument* document) {
  if (document == document_) return;
  document_ = document;
  emit documentChanged();
  if (started_) build();
}

void StreamingReveal::configurationChanged() {
  if (!started_) return;
  build();
  ensureTicking();
  // A reply that caught up before its stream ended is done once it is no
  // longer live, though no frame will come to say so.
  if (!live_ && !ticking() && shown_ >= double(text_.size())) markRevealed();
}

void StreamingReveal::build() {
  if (reduced_) shown_ = double(text_.size());
  const qsizetype cut = cutFor(text_.view(), shown_);
  ++repaints_;
  // The buffer and a length: a document that showed a shorter version of
  // the same buffer parses only what follows.
  if (document_) document_->setSource(text_.buffer(), cut);
  if (cut != shownCut_) {
    shownCut_ = cut;
    emit shownLengthChanged();
  }
}

void StreamingReveal::ensureTicking() {
  if (shown_ >= double(text_.size())) return;
  if (!ticker_) {
    ticker_ = frameTickerFactory();
    ticker_->setTick([this](qint64 elapsedUs) { tick(elapsedUs); });
  }
  if (ticker_->isRunning()) return;
  // After a pause the first frame moves by one frame's time, not the pause's.
  lastElapsed_ = 0;
  lastPaint_ = 0;
  ticker_->start();
  emit tickingChanged();
}

void StreamingReveal::tick(qint64 elapsedUs) {
  const qint64 step = elapsedUs - lastElapsed_;
  lastElapsed_ = elapsedUs;
  const double length = double(text_.size());
  if (shown_ < length) {
    const double hidden = length - shown_;
    const double speed = std::max(hidden / (live_ ? liveWindowS : doneWindowS), minimumSpeed);
    shown_ = std::clamp(shown_ + double(step) / 1e6 * speed, 0.0, length);
    const qsizetype cut = cutFor(text_.view(), shown_);
    if (cut != shownCut_ && (cut >= text_.size() || elapsedUs - lastPaint_ >= repaintIntervalUs)) {
      lastPaint_ = elapsedUs;
      build();
    }
    if (shown_ < length) return;
  }
  stopTicking();
  markRevealed();
}

void StreamingReveal::markRevealed() {
  // A reply still streaming is not remembered: what comes later animates.
  if (!live_ && !key_.isEmpty()) revealedKeys().insert(key_);
}

void StreamingReveal::stopTicking() {
  if (!ticking()) return;
  ticker_->stop();
  emit tickingChanged();
}

}  // namespace tavro

#include "moc_streaming_reveal.cpp"
