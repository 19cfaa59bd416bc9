#pragma once
// What a pull request's details show, drawn from the values given at each
// drawing: the card (found by its id among a reply's cards), the title and description to
// show (the person's edits or the card's own), whether it awaits a decision
// and whether the test result goes into the description. It holds no state
// of its own beyond the rows of its files.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>

#include "models/connector_actions.h"
#include "pull_requests/pull_request_card_list_model.h"
#include "pull_requests/pull_request_file_list_model.h"

namespace tavro {

class PullRequestDetailsController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The reply's pull-request cards, where the card is found by its id.
  Q_PROPERTY(tavro::PullRequestCardListModel* cards READ cards WRITE setCards NOTIFY cardsChanged)
  /// The pull request's title as shown.
  Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
  /// The description before the tests section.
  Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY shownBodyChanged)
  /// The card awaits a decision: the warnings show.
  Q_PROPERTY(bool pending READ pending WRITE setPending NOTIFY pendingChanged)
  /// The test result is added to the description.
  Q_PROPERTY(bool includeTests READ includeTests WRITE setIncludeTests NOTIFY shownBodyChanged)

  /// The card's id.
  Q_PROPERTY(QString cardId READ cardId WRITE setCardId NOTIFY cardChanged)
  /// A commit to an existing pull request rather than a new one.
  Q_PROPERTY(bool commitMode READ commitMode NOTIFY cardChanged)
  /// The input "repo".
  Q_PROPERTY(QString repository READ repository NOTIFY cardChanged)
  /// "#42 · title" (commit mode).
  Q_PROPERTY(QString pullRequestText READ pullRequestText NOTIFY cardChanged)
  /// "feature → main", or the branch alone in commit mode.
  Q_PROPERTY(QString branches READ branches NOTIFY cardChanged)
  /// The input "commit_message" (commit mode).
  Q_PROPERTY(QString commitMessage READ commitMessage NOTIFY cardChanged)
  /// The description with the tests section when it is included.
  Q_PROPERTY(QString shownBody READ shownBody NOTIFY shownBodyChanged)
  /// The description box shows: a new pull request whose shown description is not blank.
  Q_PROPERTY(bool bodyShown READ bodyShown NOTIFY shownBodyChanged)
  /// The workflows warning while pending, else "".
  Q_PROPERTY(QString workflowWarning READ workflowWarning NOTIFY warningsChanged)
  /// The secrets warning while pending, else "".
  Q_PROPERTY(QString secretWarning READ secretWarning NOTIFY warningsChanged)
  /// The card carries a test result.
  Q_PROPERTY(bool hasTests READ hasTests NOTIFY cardChanged)
  /// The card offers to add the test result to the description.
  Q_PROPERTY(bool hasTestsOption READ hasTestsOption NOTIFY cardChanged)
  /// "2 files · +5 −3".
  Q_PROPERTY(QString summary READ summary NOTIFY summaryChanged)
  /// Files start unfolded only when there is exactly one.
  Q_PROPERTY(bool filesStartUnfolded READ filesStartUnfolded NOTIFY cardChanged)
  /// The changed files, in the card's order.
  Q_PROPERTY(tavro::PullRequestFileListModel* files READ files CONSTANT)

 public:
  explicit PullRequestDetailsController(QObject* parent = nullptr);

  PullRequestCardListModel* cards() const { return cards_; }
  void setCards(PullRequestCardListModel* cards);
  void setCardId(const QString& id);
  void setCard(const ConnectorActionCard& card);
  const ConnectorActionCard& card() const { return card_; }
  const QString& title() const { return title_; }
  void setTitle(const QString& title);
  const QString& description() const { return description_; }
  void setDescription(const QString& description);
  bool pending() const { return pending_; }
  void setPending(bool pending);
  bool includeTests() const { return includeTests_; }
  void setIncludeTests(bool include);

  const QString& cardId() const { return cardId_; }
  bool commitMode() const;
  QString repository() const { return card_.text(QStringLiteral("repo")); }
  QString pullRequestText() const;
  QString branches() const;
  QString commitMessage() const { return card_.text(QStringLiteral("commit_message")); }
  QString shownBody() const;
  bool bodyShown() const { return !commitMode() && !shownBody().trimmed().isEmpty(); }
  QString workflowWarning() const;
  QString secretWarning() const;
  bool hasTests() const { return tests_.has_value(); }
  /// The test result; not run when there is none.
  PullRequestTests tests() const { return tests_.value_or(PullRequestTests()); }
  bool hasTestsOption() const { return card_.hasTestsOption(); }
  QString summary() const;
  bool filesStartUnfolded() const { return files_.size() == 1; }
  PullRequestFileListModel* files() { return &files_; }

 signals:
  void cardsChanged();
  void cardChanged();
  void titleChanged();
  void shownBodyChanged();
  void pendingChanged();
  void warningsChanged();
  void summaryChanged();

 private:
  void findCard();

  QPointer<PullRequestCardListModel> cards_;
  QString cardId_;
  ConnectorActionCard card_;
  std::optional<PullRequestTests> tests_;
  QList<PullRequestFileDiff> fileList_;
  QString title_;
  QString description_;
  bool pending_ = false;
  bool includeTests_ = false;
  PullRequestFileListModel files_;
};

}  // namespace tavro
