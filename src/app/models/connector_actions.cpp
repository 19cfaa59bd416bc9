/*
 * Reads connector action cards from JSON and answers questions about them. Parsing flattens the
 * "result" object into the card but keeps `input` and `display` as raw JSON, which the accessors
 * for tests, warnings and file diffs look into on each call. The card values are not changed in
 * place: a status change yields a copy, and the list functions at the end return lists for the
 * caller to store.
 */
#include "models/connector_actions.h"

#include <algorithm>

#include "models/record_lists.h"
#include "models/wire_addresses.h"

namespace tavro {

namespace {

// Shared by the parsing default, the expiry check and the superseding check, so a card that
// arrives without a status is treated as pending by all three.
const QString kPending = QStringLiteral("pending");

}  // namespace

bool ConnectorActionKind::isPullRequest(const QString& kind) {
  return kind == QLatin1String("github_pull_request") || kind == QLatin1String("github_pull_request_commit");
}

PullRequestTests PullRequestTests::fromJson(const Json& value) {
  // An absent status reads as "not_run", which makes `notRun()` true.
  return PullRequestTests({.status = asString(field(value, "status"), QStringLiteral("not_run")),
                           .reason = asStringOrNull(field(value, "reason")),
                           .command = asStringOrNull(field(value, "command")),
                           .projectDir = asString(field(value, "project_dir")),
                           .passed = asIntOrNull(field(value, "passed")),
                           .failed = asIntOrNull(field(value, "failed")),
                           .skipped = asIntOrNull(field(value, "skipped")),
                           .durationMs = asInt(field(value, "duration_ms")),
                           .output = asString(field(value, "output")),
                           .stale = strictFlag(field(value, "stale"))});
}

PullRequestFileDiff PullRequestFileDiff::fromJson(const Json& value) {
  return PullRequestFileDiff({.path = asString(field(value, "path")),
                              .action = asString(field(value, "action"), QStringLiteral("update")),
                              .additions = asInt(field(value, "additions")),
                              .deletions = asInt(field(value, "deletions")),
                              .diff = asString(field(value, "diff"))});
}

ConnectorActionCard ConnectorActionCard::fromJson(const Json& value) {
  // The outcome fields below come from this nested object, the others from the card itself.
  const Json& result = field(value, "result");
  return ConnectorActionCard({.id = asString(field(value, "id")),
                              .connector = asString(field(value, "connector")),
                              .kind = asString(field(value, "kind")),
                              .account = asStringOrNull(field(value, "account")),
                              .input = asMap(field(value, "input")),
                              .display = asMap(field(value, "display")),
                              .editable = asStringList(field(value, "editable")),
                              .status = asString(field(value, "status"), kPending),
                              .resultUrl = httpsAddressOrNull(field(result, "url")),
                              .resultText = asStringOrNull(field(result, "text")),
                              .resultError = asStringOrNull(field(result, "error")),
                              .isError = strictFlag(field(result, "is_error")),
                              .resultFiles = asStringList(field(result, "files")),
                              .branchCreated = strictFlag(field(result, "branch_created")),
                              .expiresAt = asDate(field(value, "expires_at"))});
}

ConnectorActionCard ConnectorActionCard::copyWith(const Changes& changes) const {
  // Copies all the data first, so a field missing from `changes` keeps its value; only the status
  // can be replaced.
  Data d = d_;
  if (changes.status) d.status = *changes.status;
  return ConnectorActionCard(std::move(d));
}

QString ConnectorActionCard::text(const QString& inputKey) const { return asString(field(d_.input, toStd(inputKey))); }

// The clock matters only for a pending card that has an expiry; a "done" card never becomes
// expired by time. The comparison is strict: with an expiry of 12:00:00 the card is still valid at
// 12:00:00 and expired one millisecond later.
bool ConnectorActionCard::isExpiredAt(const QDateTime& instant) const {
  if (d_.status == QLatin1String("expired")) return true;
  return d_.status == kPending && d_.expiresAt && instant > *d_.expiresAt;
}

QStringList ConnectorActionCard::replaces() const { return asStringList(field(d_.display, "replaces")); }

bool ConnectorActionCard::afterExternalContent() const {
  return strictFlag(field(d_.display, "after_external_content"));
}

bool ConnectorActionCard::includeTestsByDefault() const { return strictFlag(field(d_.input, "include_tests")); }

QString ConnectorActionCard::testsSection() const { return asString(field(d_.input, "tests_section")).trimmed(); }

bool ConnectorActionCard::hasTestsOption() const {
  // The presence of the key counts, not its value: `include_tests` set to false still gives the
  // option, with `includeTestsByDefault()` false. A section of nothing but spaces is trimmed to
  // empty and gives none.
  return !testsSection().isEmpty() && d_.input.contains("include_tests");
}

std::optional<PullRequestTests> ConnectorActionCard::pullRequestTests() const {
  const Json& tests = field(d_.display, "tests");
  // Without a "tests" object the answer is nothing, which differs from an object lacking a status:
  // that one gives a record that reads "not_run".
  if (!tests.is_object()) return std::nullopt;
  return PullRequestTests::fromJson(tests);
}

QStringList ConnectorActionCard::secretWarnings() const {
  // The warnings sit two levels deep, in lists by sort under the "warnings" key of `display`.
  return asStringList(field(field(d_.display, "warnings"), "secrets"));
}

QStringList ConnectorActionCard::workflowWarnings() const {
  return asStringList(field(field(d_.display, "warnings"), "workflows"));
}

QList<PullRequestFileDiff> ConnectorActionCard::pullRequestFiles() const {
  // Parsed anew on each call, so keep the result when it is needed repeatedly. Entries without a
  // path are left out.
  return listFrom<PullRequestFileDiff>(field(d_.display, "files"), PullRequestFileDiff::fromJson,
                                       [](const PullRequestFileDiff& f) { return !f.path().isEmpty(); });
}

QList<ConnectorActionCard> connectorActionCardsFrom(const Json& value) {
  return listFrom<ConnectorActionCard>(value, ConnectorActionCard::fromJson,
                                       [](const ConnectorActionCard& c) { return !c.id().isEmpty(); });
}

QList<ConnectorActionCard> withConnectorActionCard(const QList<ConnectorActionCard>& cards,
                                                   const ConnectorActionCard& card) {
  return withReplacedById(cards, card);
}

QList<ConnectorActionCard> withSupersededCards(const QList<ConnectorActionCard>& cards, const QSet<QString>& ids) {
  // Being named is not enough: with ids a and b, where a is pending and b is done, only a changes
  // and b keeps its outcome.
  auto affected = [&](const ConnectorActionCard& c) { return c.status() == kPending && ids.contains(c.id()); };
  // Returning `cards` itself shares its data through Qt's implicit sharing, so the common case of
  // nothing to change copies no cards.
  if (ids.isEmpty() || std::none_of(cards.begin(), cards.end(), affected)) return cards;
  QList<ConnectorActionCard> out;
  out.reserve(cards.size());
  for (const auto& card : cards) {
    // Unaffected cards are carried over too, which keeps the list's length and order.
    out.append(affected(card) ? card.copyWith({.status = QStringLiteral("superseded")}) : card);
  }
  return out;
}

}  // namespace tavro
