#pragma once
// The test result of a pull request as its box shows it: the status line and
// its tone, the command, the counts, the reason of a run that could not
// happen, the output and whether it is shown (hidden at first, kept while
// the view lives).

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>

#include "models/connector_actions.h"
#include "pull_requests/pull_request_details_controller.h"
#include "pull_requests/pull_request_texts.h"

namespace tavro {

class PullRequestTestsController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The pull request's details whose test result shows.
  Q_PROPERTY(tavro::PullRequestDetailsController* details READ details WRITE setDetails NOTIFY detailsChanged)
  /// "Tests passed", "Tests failed", "Tests could not be run" or "Tests not run".
  Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY textsChanged)
  /// The colour role of the status icon and label (muted when stale).
  Q_PROPERTY(tavro::PullRequestTone::Tone statusTone READ statusTone NOTIFY testsChanged)
  /// The TavroIcon name of the status.
  Q_PROPERTY(QString statusIcon READ statusIcon NOTIFY testsChanged)
  /// The result was obtained on an earlier version of the changes.
  Q_PROPERTY(bool stale READ stale NOTIFY testsChanged)
  /// The tests were not run: only the note shows.
  Q_PROPERTY(bool notRun READ notRun NOTIFY testsChanged)
  /// "$ command   (folder/)", or "".
  Q_PROPERTY(QString commandLine READ commandLine NOTIFY testsChanged)
  /// The counts and the duration joined by " · ", or "".
  Q_PROPERTY(QString countsLine READ countsLine NOTIFY textsChanged)
  /// Why the tests could not run; "" unless the status is "error".
  Q_PROPERTY(QString reasonText READ reasonText NOTIFY textsChanged)
  /// The output, trimmed ("" when there is none).
  Q_PROPERTY(QString output READ output NOTIFY testsChanged)
  /// The output is unfolded.
  Q_PROPERTY(bool outputShown READ outputShown NOTIFY outputShownChanged)
  /// "Show the output" or "Hide the output".
  Q_PROPERTY(QString outputToggleText READ outputToggleText NOTIFY outputShownChanged)

 public:
  explicit PullRequestTestsController(QObject* parent = nullptr);

  PullRequestDetailsController* details() const { return details_; }
  void setDetails(PullRequestDetailsController* details);
  void setTests(const PullRequestTests& tests);
  const PullRequestTests& tests() const { return tests_; }

  QString statusLabel() const;
  PullRequestTone::Tone statusTone() const { return pullRequestTestsTone(tests_); }
  QString statusIcon() const { return pullRequestTestsIcon(tests_); }
  bool stale() const { return tests_.stale(); }
  bool notRun() const { return tests_.notRun(); }
  QString commandLine() const { return pullRequestTestsCommandLine(tests_); }
  QString countsLine() const;
  QString reasonText() const;
  QString output() const { return tests_.output().trimmed(); }
  bool outputShown() const { return outputShown_; }
  QString outputToggleText() const;

  Q_INVOKABLE void toggleOutput();

 signals:
  void detailsChanged();
  void testsChanged();
  void textsChanged();
  void outputShownChanged();

 private:
  QPointer<PullRequestDetailsController> details_;
  PullRequestTests tests_;
  bool outputShown_ = false;
};

}  // namespace tavro
