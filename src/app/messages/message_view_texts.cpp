/*
 * Words the parts of a reply from its records and the localized strings handed in, keeping nothing
 * between calls. Error codes run through a chain of comparisons that ends in a general sentence,
 * so an unknown code still gives text. For an agent's row, agentStatusLine starts with the text of
 * agentStatusText, which turns to agentErrorText for a failure, and then adds steps and a time
 * such as agentElapsedMs returns. The list functions keep the order of their input and leave out
 * entries with nothing to show.
 */
#include "messages/message_view_texts.h"

#include "l10n/app_localizations.h"
#include "chat/creation_texts.h"

namespace tavro {

QString noteText(const AppLocalizations& l10n, const MessageNote& note) {
  // Trimmed first, so a missing message and one made of blanks both give way to the localized
  // sentence.
  const QString own = note.message().value_or(QString()).trimmed();
  switch (note.kind()) {
    case NoteKind::stopped: return l10n.noteStopped();
    case NoteKind::refused: return l10n.noteRefused();
    case NoteKind::overloaded: return l10n.noteOverloaded();
    case NoteKind::upstream: return l10n.noteUpstream();
    case NoteKind::interrupted: return l10n.noteInterrupted();
    case NoteKind::unavailable: return own.isEmpty() ? l10n.noteUnavailable() : own;
    // Leaves the switch for the shared fallback below; without a default, a kind not listed here
    // ends there too.
    case NoteKind::other: break;
  }
  return own.isEmpty() ? l10n.noteError() : own;
}

bool noteWarns(const MessageNote& note) { return note.kind() != NoteKind::stopped; }

bool noteOffersRetry(const MessageNote& note) {
  // Stopped, refused and other notes reach the default, as would a new kind until it is listed
  // here.
  switch (note.kind()) {
    case NoteKind::unavailable:
    case NoteKind::overloaded:
    case NoteKind::upstream:
    case NoteKind::interrupted: return true;
    default: return false;
  }
}

QString toolErrorText(const AppLocalizations& l10n, const std::optional<QString>& code) {
  // A missing code becomes an empty key, which matches no comparison and ends at the general
  // failure text.
  const QString key = code.value_or(QString());
  if (key == QLatin1String("quota_reached")) return l10n.toolErrorQuota();
  if (key == QLatin1String("insufficient_credits")) return l10n.insufficientCreditsTitle();
  if (key == QLatin1String("feature_unavailable")) return l10n.featureUnavailableTitle();
  if (key == QLatin1String("storage_full")) return l10n.toolErrorStorage();
  if (key == QLatin1String("limit_reached")) return l10n.toolErrorLimit();
  return l10n.toolErrorFailed();
}

QList<ToolActivity> visibleTools(const QList<ToolActivity>& tools, bool live) {
  QList<ToolActivity> shown;
  // With one failed, one running and one finished tool, a live reply keeps the first two and an
  // ended reply only the failed one.
  for (const ToolActivity& tool : tools)
    if (tool.status() == ToolStatus::error || (live && tool.status() == ToolStatus::running)) shown << tool;
  return shown;
}

QString agentErrorText(const AppLocalizations& l10n, const std::optional<QString>& code) {
  const QString key = code.value_or(QString());
  if (key == QLatin1String("timeout")) return l10n.agentErrorTimeout();
  if (key == QLatin1String("rate_limited")) return l10n.agentErrorRateLimited();
  if (key == QLatin1String("refused")) return l10n.agentErrorRefused();
  if (key == QLatin1String("failed")) return l10n.agentErrorFailed();
  // An unknown or missing code gets the bare status text, not the sentence for the known code
  // "failed".
  return l10n.agentStatusFailed();
}

QString agentStatusText(const AppLocalizations& l10n, const AgentActivity& agent) {
  // Running is tested first. The label is trimmed only for the blank test and is shown as it came.
  if (agent.status() == QLatin1String("running"))
    return agent.label().trimmed().isEmpty() ? l10n.agentStatusRunning() : agent.label();
  if (agent.done()) return l10n.agentStatusDone();
  if (agent.cancelled()) return l10n.agentStatusCancelled();
  // Whatever is neither running, done nor cancelled is worded as a failure, even without an error
  // code.
  return agentErrorText(l10n, agent.error());
}

std::optional<qint64> agentElapsedMs(const AgentActivity& agent, const QDateTime& now) {
  std::optional<qint64> shown = agent.durationMs();
  if (agent.status() == QLatin1String("running") && agent.seenAt()) {
    // With 4000 ms reported and the agent first seen 6500 ms ago, 6500 is shown; with 9000
    // reported, 9000 stays. The time can so keep growing between two reports.
    const qint64 local = agent.seenAt()->msecsTo(now);
    if (!shown || local > *shown) shown = local;
  }
  // Also catches a negative difference, as when `now` lies before the first sighting and no
  // duration was reported.
  if (!shown || *shown <= 0) return std::nullopt;
  return shown;
}

QString agentStatusLine(const AppLocalizations& l10n, const AgentActivity& agent, std::optional<qint64> elapsedMs) {
  // The status text is the first entry in every case, so 3 steps and 65000 ms give three parts,
  // while 0 steps and no time give the status alone without a separator.
  QStringList parts{agentStatusText(l10n, agent)};
  if (agent.steps() > 0) parts << l10n.agentSteps(int(agent.steps()));
  if (elapsedMs && *elapsedMs > 0) parts << formatBuildDuration(l10n, *elapsedMs);
  return parts.join(QStringLiteral(" · "));
}

QString thinkingHeader(const AppLocalizations& l10n, bool live, std::optional<qint64> thinkingMs) {
  if (live) return l10n.buildThinking();
  if (thinkingMs && *thinkingMs >= 1) return l10n.buildStepTimed(l10n.buildThought(), formatBuildDuration(l10n, *thinkingMs));
  return l10n.buildThought();
}

QString researchSummary(const AppLocalizations& l10n, const QStringList& queries, int pagesRead, bool live) {
  QStringList counts;
  if (!queries.isEmpty()) counts << l10n.researchSearchesCount(int(queries.size()));
  if (pagesRead > 0) counts << l10n.researchPagesCount(pagesRead);
  QString summary = counts.join(QStringLiteral(" · "));
  // Tested after the counts: two queries and no pages read show the search count alone, even while
  // live.
  if (summary.isEmpty() && live) summary = l10n.researchWorking();
  return summary;
}

QStringList searchLines(const AppLocalizations& l10n, const QStringList& queries, bool active) {
  QStringList lines;
  // Only the last query can be the active one: three queries give two finished lines and one
  // running line while active, and three finished lines otherwise.
  for (qsizetype i = 0; i < queries.size(); ++i)
    lines << (active && i == queries.size() - 1 ? l10n.searchingWeb(queries.at(i)) : l10n.searchedWeb(queries.at(i)));
  return lines;
}

QStringList memoryTiles(const AppLocalizations& l10n, const QList<MemoryUpdate>& updates) {
  QStringList tiles;
  for (const MemoryUpdate& update : updates) {
    // Blank updates get no tile, so there may be fewer tiles than updates.
    const QString content = update.content().value_or(QString()).trimmed();
    if (content.isEmpty()) continue;
    const QString action = update.action().toLower();
    // Matches parts of the lower-cased action, so "Deleted" counts as forgetting; an action with
    // none of the three words is shown as saved.
    const bool forgets = action.contains(QLatin1String("forget")) || action.contains(QLatin1String("delete")) ||
                         action.contains(QLatin1String("remove"));
    tiles << (forgets ? l10n.memoryNoteForgotten(content) : l10n.memoryNoteSaved(content));
  }
  return tiles;
}

}  // namespace tavro
