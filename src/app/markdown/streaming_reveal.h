#pragma once
// The progressive reveal of a reply's prose (QML "StreamingReveal", used by
// StreamingMarkdown.qml): while a reply is live, or was begun by this client
// in this run, each frame uncovers a share of the hidden text in proportion
// to the time since the last frame (catch-up window 2.5 s while live, 1.5 s
// after, at least 220 characters a second), and hands the uncovered prefix to
// the document at most every 33 ms. A surrogate pair is never cut in two. A
// reply uncovered to its end after it stopped being live is remembered for
// the rest of the process and shows whole from then on.

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "markdown/frame_ticker.h"
#include "util/growing_text.h"

namespace tavro {

class MarkdownDocument;

class StreamingReveal : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)

  /// The prose received so far (a copy while it grows: views follow `source`).
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  /// The same prose as it grows: an extension sharing its buffer is taken
  /// without reading what came before.
  Q_PROPERTY(tavro::GrowingText source READ source WRITE setSource NOTIFY textChanged)
  /// The message is still pending or streaming.
  Q_PROPERTY(bool live READ live WRITE setLive NOTIFY liveChanged)
  /// The reply was begun by this client in this run.
  Q_PROPERTY(bool fresh READ fresh WRITE setFresh NOTIFY freshChanged)
  /// The message's local key: what is remembered once it is uncovered.
  Q_PROPERTY(QString revealKey READ revealKey WRITE setRevealKey NOTIFY revealKeyChanged)
  /// The platform asks for no animations: everything shows at once.
  Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY reducedMotionChanged)
  /// Where the uncovered prefix goes.
  Q_PROPERTY(tavro::MarkdownDocument* document READ document WRITE setDocument NOTIFY documentChanged)
  /// Code units handed to the document by the last repaint.
  Q_PROPERTY(int shownLength READ shownLength NOTIFY shownLengthChanged)
  /// Whether frames are being taken (text is hidden).
  Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)

 public:
  static constexpr double liveWindowS = 2.5;
  static constexpr double doneWindowS = 1.5;
  static constexpr double minimumSpeed = 220;
  static constexpr qint64 repaintIntervalUs = 33000;

  explicit StreamingReveal(QObject* parent = nullptr);
  ~StreamingReveal() override;

  QString text() const { return text_.toString(); }
  void setText(const QString& text) { setSource(GrowingText(text)); }
  const GrowingText& source() const { return text_; }
  void setSource(const GrowingText& text);
  bool live() const { return live_; }
  void setLive(bool live);
  bool fresh() const { return fresh_; }
  void setFresh(bool fresh);
  QString revealKey() const { return key_; }
  void setRevealKey(const QString& key);
  bool reducedMotion() const { return reduced_; }
  void setReducedMotion(bool reduced);
  MarkdownDocument* document() const { return document_; }
  void setDocument(MarkdownDocument* document);
  int shownLength() const { return int(shownCut_); }
  bool ticking() const { return ticker_ && ticker_->isRunning(); }
  /// Repaints so far (for tests and the benchmark).
  int repaints() const { return repaints_; }

  /// Whether a key was uncovered to the end after its reply stopped being live.
  static bool isRevealed(const QString& key);

  /// The prefix length for a shown amount: never inside a surrogate pair.
  static qsizetype cutFor(QStringView text, double shown);
  /// Length of the longest common prefix, in code units.
  static qsizetype commonPrefix(QStringView a, QStringView b);

  void classBegin() override {}
  void componentComplete() override;

 signals:
  void textChanged();
  void liveChanged();
  void freshChanged();
  void revealKeyChanged();
  void reducedMotionChanged();
  void documentChanged();
  void shownLengthChanged();
  void tickingChanged();

 private:
  bool animates() const;
  void configurationChanged();
  void build();
  void ensureTicking();
  void tick(qint64 elapsedUs);
  void stopTicking();
  void markRevealed();

  GrowingText text_;
  bool live_ = false;
  bool fresh_ = false;
  QString key_;
  bool reduced_ = false;
  QPointer<MarkdownDocument> document_;
  bool started_ = false;
  double shown_ = 0;
  qsizetype shownCut_ = -1;
  std::unique_ptr<FrameTicker> ticker_;
  qint64 lastElapsed_ = 0;
  qint64 lastPaint_ = 0;
  int repaints_ = 0;
};

}  // namespace tavro
