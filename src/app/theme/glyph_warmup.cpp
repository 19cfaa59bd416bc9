#include "theme/glyph_warmup.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRunnable>
#include <QTextLayout>
#include <QTextOption>
#include <optional>

#include "l10n/language_sample.h"
#include "util/clock.h"

namespace tavro {

namespace {

void layOut(QTextLayout& layout) {
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) line.setLineWidth(1e6);
  layout.endLayout();
}

QString sampleText(const QString& sample) {
  QString text = sample;
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return text;
}

void prepareSample(const QFont& font, const QString& sample, std::optional<qreal> rasterPixelRatio) {
  QTextLayout layout(sampleText(sample), font);
  layOut(layout);
  if (!rasterPixelRatio) return;
  // The scene's text nodes draw glyph runs; the raster engine's glyph cache
  // is kept by the font, whatever the image drawn into, so a small image
  // with every line drawn over the same spot fills it.
  QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(*rasterPixelRatio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    const QPointF at(-line.x(), -line.y());
    for (const QGlyphRun& run : line.glyphRuns()) painter.drawGlyphRun(at, run);
  }
}

// On the thread that draws `window`, at its first moment free of a frame:
// the text's glyph runs, as a text node takes them there. A font shared
// between threads is how the scene's texts are drawn too: each thread finds
// its faces in its own cache, under the font system's lock.
void prepareSampleForDrawing(QQuickWindow* window, const QFont& font, const QString& sample) {
  window->scheduleRenderJob(QRunnable::create([font, text = sampleText(sample)] {
                              QTextLayout layout(text, font);
                              layOut(layout);
                              for (int i = 0; i < layout.lineCount(); ++i) (void)layout.lineAt(i).glyphRuns();
                            }),
                            QQuickWindow::NoStage);
}

}  // namespace

GlyphWarmup::GlyphWarmup(Plan plan, Pacing pacing, QObject* parent)
    : QObject(parent), plan_(std::move(plan)), pacing_(pacing) {}

GlyphWarmup::~GlyphWarmup() = default;

std::vector<GlyphWarmup::Slice> GlyphWarmup::slicesFor(const QList<QFont>& fonts, const QStringList& languages,
                                                       std::optional<qreal> rasterPixelRatio,
                                                       QQuickWindow* renderWindow) {
  std::vector<Slice> slices;
  const QPointer<QQuickWindow> window(renderWindow);
  for (const QString& language : languages) {
    // Read from the catalog by the language's first slice, shared by the rest.
    auto sample = std::make_shared<std::optional<QString>>();
    for (const QFont& font : fonts) {
      slices.emplace_back([sample, language, font, rasterPixelRatio, window] {
        if (!sample->has_value()) *sample = languageSample(language);
        if ((*sample)->isEmpty()) return;
        prepareSample(font, **sample, rasterPixelRatio);
        if (window) prepareSampleForDrawing(window, font, **sample);
      });
    }
  }
  return slices;
}

QList<QFont> GlyphWarmup::fontsShownIn(const QObject* root, qsizetype max) {
  QList<QFont> fonts;
  std::vector<const QQuickItem*> pending;
  if (const auto* item = qobject_cast<const QQuickItem*>(root)) pending.push_back(item);
  while (!pending.empty() && fonts.size() < max) {
    const QQuickItem* item = pending.back();
    pending.pop_back();
    if (item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) {
      QFont font = item->property("font").value<QFont>();
      // Letter spacing changes neither the face nor its glyphs.
      font.setLetterSpacing(QFont::PercentageSpacing, 100);
      if (!fonts.contains(font)) fonts.append(font);
    }
    const QList<QQuickItem*> children = item->childItems();
    for (auto it = children.crbegin(); it != children.crend(); ++it) pending.push_back(*it);
  }
  return fonts;
}

void GlyphWarmup::start() {
  if (started_) return;
  started_ = true;
  wait(pacing_.quiet);
}

void GlyphWarmup::noteActivity() {
  if (isRunning()) wait(pacing_.quiet);
}

void GlyphWarmup::stop() {
  if (ended_) return;
  started_ = true;
  end();
}

void GlyphWarmup::wait(std::chrono::milliseconds interval) {
  if (!timer_) timer_ = makeTimer();
  timer_->start(interval, false, [this] { runSlice(); });
}

void GlyphWarmup::runSlice() {
  if (!isRunning()) return;
  if (plan_) {
    const Plan plan = std::move(plan_);
    plan_ = nullptr;
    slices_ = plan();
  }
  if (next_ >= slices_.size()) {
    end();
    return;
  }
  // Moved out first: a slice may stop the work.
  const Slice slice = std::move(slices_[next_]);
  ++next_;
  slice();
  if (ended_) return;
  if (next_ >= slices_.size()) {
    end();
    return;
  }
  // Activity noted during the slice has already restarted the wait.
  if (!timerActive(timer_)) wait(pacing_.gap);
}

void GlyphWarmup::end() {
  ended_ = true;
  plan_ = nullptr;
  // Stopped, not destroyed: this may run inside the timer's own callback.
  if (timer_) timer_->stop();
  slices_.clear();
  slices_.shrink_to_fit();
  next_ = 0;
  emit ended();
}

}  // namespace tavro

#include "moc_glyph_warmup.cpp"
