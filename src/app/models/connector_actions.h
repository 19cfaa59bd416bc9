#pragma once
// Connector action cards: actions that the assistant prepared in a reply and
// that wait for the person's confirmation; the pull-request kinds carry their
// tests and per-file diffs.

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "models/json.h"
#include "util/line_diff.h"

namespace tavro {

namespace ConnectorActionKind {
/// "github_pull_request" and "github_pull_request_commit".
bool isPullRequest(const QString& kind);
}  // namespace ConnectorActionKind

class PullRequestTests {
 public:
  struct Data {
    QString status = QStringLiteral("not_run");
    std::optional<QString> reason;
    std::optional<QString> command;
    QString projectDir;
    std::optional<qint64> passed;
    std::optional<qint64> failed;
    std::optional<qint64> skipped;
    qint64 durationMs = 0;
    QString output;
    bool stale = false;
    bool operator==(const Data&) const = default;
  };
  PullRequestTests() = default;
  explicit PullRequestTests(Data data) : d_(std::move(data)) {}
  static PullRequestTests fromJson(const Json& value);

  const QString& status() const { return d_.status; }
  const std::optional<QString>& reason() const { return d_.reason; }
  const std::optional<QString>& command() const { return d_.command; }
  const QString& projectDir() const { return d_.projectDir; }
  std::optional<qint64> passed() const { return d_.passed; }
  std::optional<qint64> failed() const { return d_.failed; }
  std::optional<qint64> skipped() const { return d_.skipped; }
  qint64 durationMs() const { return d_.durationMs; }
  const QString& output() const { return d_.output; }
  /// The results no longer match the proposed code.
  bool stale() const { return d_.stale; }
  bool notRun() const { return d_.status == QLatin1String("not_run"); }

  bool operator==(const PullRequestTests&) const = default;

 private:
  Data d_;
};

class PullRequestFileDiff {
 public:
  struct Data {
    QString path;
    QString action = QStringLiteral("update");
    qint64 additions = 0;
    qint64 deletions = 0;
    QString diff;
    bool operator==(const Data&) const = default;
  };
  PullRequestFileDiff() = default;
  explicit PullRequestFileDiff(Data data) : d_(std::move(data)) {}
  static PullRequestFileDiff fromJson(const Json& value);

  const QString& path() const { return d_.path; }
  const QString& action() const { return d_.action; }
  qint64 additions() const { return d_.additions; }
  qint64 deletions() const { return d_.deletions; }
  /// The file's unified diff.
  const QString& diff() const { return d_.diff; }
  QList<DiffLine> lines() const { return parseUnifiedDiff(d_.diff); }

  bool operator==(const PullRequestFileDiff&) const = default;

 private:
  Data d_;
};

class ConnectorActionCard {
 public:
  struct Data {
    QString id;
    /// The connector's id.
    QString connector;
    QString kind;
    std::optional<QString> account;
    /// The action's arguments.
    Json input = Json::object();
    /// Data for showing the action.
    Json display = Json::object();
    /// The keys of `input` that the person may change before confirming.
    QStringList editable;
    QString status = QStringLiteral("pending");
    /// Only an https address with a host.
    std::optional<QString> resultUrl;
    std::optional<QString> resultText;
    std::optional<QString> resultError;
    bool isError = false;
    QStringList resultFiles;
    bool branchCreated = false;
    std::optional<QDateTime> expiresAt;
    bool operator==(const Data&) const = default;
  };
  struct Changes {
    std::optional<QString> status;
  };
  ConnectorActionCard() = default;
  explicit ConnectorActionCard(Data data) : d_(std::move(data)) {}
  static ConnectorActionCard fromJson(const Json& value);
  ConnectorActionCard copyWith(const Changes& changes) const;

  const QString& id() const { return d_.id; }
  const QString& connector() const { return d_.connector; }
  const QString& kind() const { return d_.kind; }
  const std::optional<QString>& account() const { return d_.account; }
  const Json& input() const { return d_.input; }
  const Json& display() const { return d_.display; }
  const QStringList& editable() const { return d_.editable; }
  const QString& status() const { return d_.status; }
  const std::optional<QString>& resultUrl() const { return d_.resultUrl; }
  const std::optional<QString>& resultText() const { return d_.resultText; }
  const std::optional<QString>& resultError() const { return d_.resultError; }
  bool isError() const { return d_.isError; }
  const QStringList& resultFiles() const { return d_.resultFiles; }
  bool branchCreated() const { return d_.branchCreated; }
  const std::optional<QDateTime>& expiresAt() const { return d_.expiresAt; }

  /// An entry of `input` as text ("" when absent).
  QString text(const QString& inputKey) const;
  bool isPullRequest() const { return ConnectorActionKind::isPullRequest(d_.kind); }
  bool done() const { return d_.status == QLatin1String("done"); }
  /// "expired", or pending with its expiry before `instant`.
  bool isExpiredAt(const QDateTime& instant) const;
  /// The ids of earlier cards that this card takes the place of.
  QStringList replaces() const;
  /// Prepared after the assistant read content written by others.
  bool afterExternalContent() const;
  bool includeTestsByDefault() const;
  QString testsSection() const;
  bool hasTestsOption() const;
  std::optional<PullRequestTests> pullRequestTests() const;
  QStringList secretWarnings() const;
  QStringList workflowWarnings() const;
  QList<PullRequestFileDiff> pullRequestFiles() const;

  bool operator==(const ConnectorActionCard&) const = default;

 private:
  Data d_;
};

/// The cards of the message key "connector_actions", without those lacking an id.
QList<ConnectorActionCard> connectorActionCardsFrom(const Json& value);

/// The card replaces the first one with its id, in place; otherwise it is appended.
QList<ConnectorActionCard> withConnectorActionCard(const QList<ConnectorActionCard>& cards,
                                                   const ConnectorActionCard& card);

/// Pending cards named in `ids` become "superseded". When none is affected the
/// very same list comes back.
QList<ConnectorActionCard> withSupersededCards(const QList<ConnectorActionCard>& cards, const QSet<QString>& ids);

}  // namespace tavro
