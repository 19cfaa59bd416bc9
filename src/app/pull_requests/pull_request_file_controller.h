#pragma once
// One changed file of a pull request: its header's label and tone, whether it
// is unfolded, and its diff's rows. The rows are parsed at the first
// unfolding and kept until the diff text changes; the fold state stays with
// the view (keyed by the card and the file's position).

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <optional>

#include "pull_requests/pull_request_diff_line_model.h"
#include "pull_requests/pull_request_texts.h"

namespace tavro {

class PullRequestFileController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The file's action: "create", "delete" or anything else (modified).
  Q_PROPERTY(QString action READ action WRITE setAction NOTIFY actionChanged)
  /// The file's unified diff.
  Q_PROPERTY(QString diff READ diff WRITE setDiff NOTIFY diffChanged)
  /// Whether the view starts unfolded; only the first value given counts.
  Q_PROPERTY(bool startsUnfolded READ startsUnfolded WRITE setStartsUnfolded NOTIFY startsUnfoldedChanged)
  /// The diff is shown.
  Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
  /// "Added", "Deleted" or "Modified".
  Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY labelsChanged)
  /// The label's colour role.
  Q_PROPERTY(tavro::PullRequestTone::Tone actionTone READ actionTone NOTIFY labelsChanged)
  /// The header's tooltip: "Hide changes" or "Show changes".
  Q_PROPERTY(QString toggleTip READ toggleTip NOTIFY labelsChanged)
  /// The parsed rows (filled while unfolded).
  Q_PROPERTY(tavro::PullRequestDiffLineModel* lines READ lines CONSTANT)
  /// Unfolded and the diff has no rows: "Empty file" shows instead.
  Q_PROPERTY(bool empty READ empty NOTIFY linesChanged)
  /// The diff area's height.
  Q_PROPERTY(int areaHeight READ areaHeight NOTIFY linesChanged)
  /// The width of each line-number column.
  Q_PROPERTY(double gutterWidth READ gutterWidth NOTIFY linesChanged)

 public:
  explicit PullRequestFileController(QObject* parent = nullptr);

  const QString& action() const { return action_; }
  void setAction(const QString& action);
  const QString& diff() const { return diff_; }
  void setDiff(const QString& diff);
  bool startsUnfolded() const { return startsUnfolded_; }
  void setStartsUnfolded(bool unfolded);
  bool expanded() const { return expanded_.value_or(false); }
  QString actionLabel() const;
  PullRequestTone::Tone actionTone() const { return pullRequestFileActionTone(action_); }
  QString toggleTip() const;
  PullRequestDiffLineModel* lines() { return &lines_; }
  bool empty() const { return expanded() && parsed() && lines_.isEmpty(); }
  int areaHeight() const { return pullRequestDiffAreaHeight(lines_.size()); }
  double gutterWidth() const { return gutterWidth_; }
  /// Whether the diff has been parsed for the text given now (tests).
  bool parsed() const { return parsedFor_ == diff_; }

  /// Folds or unfolds the diff.
  Q_INVOKABLE void toggle();

 signals:
  void actionChanged();
  void diffChanged();
  void startsUnfoldedChanged();
  void expandedChanged();
  void labelsChanged();
  void linesChanged();

 private:
  void parseIfShown();

  QString action_;
  QString diff_;
  bool startsUnfolded_ = false;
  std::optional<bool> expanded_;
  std::optional<QString> parsedFor_;
  double gutterWidth_ = pullRequestGutterWidth({});
  PullRequestDiffLineModel lines_;
};

}  // namespace tavro
