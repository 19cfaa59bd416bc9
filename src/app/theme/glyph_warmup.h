#pragma once
// The first text in a script (or with letters) a font has not drawn yet makes
// the font system find a fallback face and rasterise its glyphs: tens of
// milliseconds per font, so the first switch into Arabic held its frame. This
// does that work ahead of time, while the program is idle: a slice at a time
// (one font and one language), each only after the window has drawn nothing
// for a while, and it ends after the last slice or when stopped.

#include <QFont>
#include <QObject>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QQuickWindow;

namespace tavro {

class Timer;

class GlyphWarmup : public QObject {
  Q_OBJECT

 public:
  using Slice = std::function<void()>;
  /// Makes the slices, at the first quiet moment: by then the page shown has
  /// noted the fonts it uses.
  using Plan = std::function<std::vector<Slice>()>;

  /// How long nothing must have been drawn before a slice (shorter than a
  /// text cursor's blink, which draws twice a second), and the pause between
  /// two slices (input and frames go first).
  struct Pacing {
    std::chrono::milliseconds quiet{300};
    std::chrono::milliseconds gap{40};
  };

  GlyphWarmup(Plan plan, Pacing pacing, QObject* parent = nullptr);
  explicit GlyphWarmup(Plan plan, QObject* parent = nullptr) : GlyphWarmup(std::move(plan), Pacing{}, parent) {}
  ~GlyphWarmup() override;

  /// One slice per font and language: lays out a sample of the language's
  /// catalog in the font, so that its fallback faces and shaping are ready
  /// when the window first shows that language. With `rasterPixelRatio` (a
  /// window drawn by the software renderer) it is also drawn off screen at
  /// that ratio, which fills the glyph cache that renderer draws from; a
  /// window on the graphics card keeps glyph textures of its own. With
  /// `renderWindow`, the sample is laid out again on the thread that draws
  /// that window: each thread keeps faces of its own, and the one that draws
  /// looked up the fallback faces of a new script inside the first frame
  /// showing it.
  static std::vector<Slice> slicesFor(const QList<QFont>& fonts, const QStringList& languages,
                                      std::optional<qreal> rasterPixelRatio, QQuickWindow* renderWindow = nullptr);

  /// The distinct fonts (letter spacing aside) of the texts under `root`,
  /// shown or not, in the order met, at most `max`: texts set outside the
  /// shared text styles (controls' own fonts, sizes set in place) too.
  static QList<QFont> fontsShownIn(const QObject* root, qsizetype max = 64);

  /// Starts waiting for the first quiet moment; once only.
  void start();
  /// Something was drawn or is about to be: the next slice waits for quiet again.
  void noteActivity();
  /// Ends the work now; no slice runs after this.
  void stop();

  bool isRunning() const { return started_ && !ended_; }
  bool hasEnded() const { return ended_; }
  /// Slices still to run once planned.
  int remaining() const { return int(slices_.size() - next_); }

 signals:
  /// The last slice has run, or the work was stopped.
  void ended();

 private:
  void wait(std::chrono::milliseconds interval);
  void runSlice();
  void end();

  Plan plan_;
  std::vector<Slice> slices_;
  std::size_t next_ = 0;
  Pacing pacing_;
  std::unique_ptr<Timer> timer_;
  bool started_ = false;
  bool ended_ = false;
};

}  // namespace tavro
