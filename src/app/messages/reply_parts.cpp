/*
 * Works out the parts of a reply from the message and its context, from scratch at each call.
 * replyParts first derives a set of shared conditions, then appends parts in the order of the
 * ReplyPart enum, so moving an append changes the order of the list. replyTools narrows the result
 * of visibleTools and also decides whether the tools part appears at all. The running and note
 * flags are set beside the part they belong to and stay false without it.
 */
#include "messages/reply_parts.h"

#include "messages/message_view_texts.h"

namespace tavro {

namespace {

bool codeRunRunning(const ChatMessage& message) {
  for (const CodeRun& run : message.codeRuns())
    if (run.status() == CodeRunStatus::running) return true;
  return false;
}

// An action waiting for consent counts as busy too, which keeps the thinking dots away while the
// user is being asked.
bool localWorkBusy(const ChatMessage& message) {
  for (const WorkspaceActivity& activity : message.workspaceTools())
    if (activity.running()) return true;
  for (const DeviceActivity& action : message.deviceActions())
    if (action.status() == DeviceActivityStatus::pendingConsent || action.status() == DeviceActivityStatus::running)
      return true;
  return false;
}

}  // namespace

QList<ToolActivity> replyTools(const ChatMessage& message) {
  const bool live = message.isLive();
  const bool codeRunning = live && codeRunRunning(message);
  QList<ToolActivity> tools;
  for (const ToolActivity& tool : visibleTools(message.tools(), live)) {
    const bool codeTool = tool.name() == QLatin1String("code_execution") || tool.name() == QLatin1String("run_code");
    // Only running code tools are left out; a failed one stays in the list even while another code
    // run is going.
    if (codeRunning && codeTool && tool.status() == ToolStatus::running) continue;
    tools << tool;
  }
  return tools;
}

ReplyParts replyParts(const ChatMessage& message, const ReplyContext& context) {
  ReplyParts parts;
  const bool live = message.isLive();
  const bool proseEmpty = context.prose.view().trimmed().isEmpty();
  const bool waiting = message.status() == QLatin1String("pending") && proseEmpty && !context.hasCreation;
  // Project files count only while the reply is live, whereas a creation counts after it has ended
  // as well.
  const bool building = context.hasCreation || (context.projectHasFiles && live);
  const bool searching = live && !message.searches().isEmpty();
  const bool research = message.research() && !message.isUser();
  const bool toolRunning = live && message.toolRunning();
  const bool thinking = !message.thinkingText().isEmpty();
  QList<ReplyPart>& shown = parts.shown;

  if (message.automationId()) shown << ReplyPart::automationLabel;
  // Research wins over search, so a research reply never gets the search part. It also stays once
  // the reply has ended, while search goes away.
  if (research) {
    shown << ReplyPart::research;
    parts.researchRunning = live && proseEmpty && !toolRunning;
  } else if (searching) {
    shown << ReplyPart::search;
    parts.searchRunning = proseEmpty && !context.hasCreation;
  }
  if (!message.workspaceTools().isEmpty()) shown << ReplyPart::workspaceActivity;
  // At most one of the three thinking parts is shown: real thinking text first, then the build
  // variant, then the dots.
  if (thinking) {
    shown << ReplyPart::thinking;
    parts.thinkingRunning = live && proseEmpty && !context.hasCreation && !toolRunning;
  } else if (building && (message.thinkingMs() || waiting)) {
    shown << ReplyPart::buildThinking;
  } else if (waiting && !searching && !(live && localWorkBusy(message)) && !toolRunning && !research) {
    // The dots are the last resort: a pending reply without prose shows none while a search, a
    // tool, local work or research already tells of progress.
    shown << ReplyPart::thinkingDots;
  }
  if (!message.codeRuns().isEmpty()) shown << ReplyPart::codeRuns;
  // Asks replyTools, not the raw list, so the part is absent when every tool is filtered out.
  if (!replyTools(message).isEmpty()) shown << ReplyPart::tools;
  if (!message.agents().isEmpty()) shown << ReplyPart::agents;
  bool images = false, videos = false, documents = false;
  // Several files of one kind still add a single part, and the parts stand as images, videos,
  // documents whatever the order of the files.
  for (const GeneratedFile& file : message.files()) {
    if (file.kind() == GeneratedFileKind::image) images = true;
    else if (file.isVideo()) videos = true;
    else if (file.isDocument()) documents = true;
  }
  if (images) shown << ReplyPart::images;
  if (videos) shown << ReplyPart::videos;
  if (documents) shown << ReplyPart::documents;
  if (!proseEmpty) shown << ReplyPart::prose;
  if (context.hasCreation) shown << ReplyPart::buildStatus << ReplyPart::creationCard;
  if (!message.workspaceChanges().isEmpty()) shown << ReplyPart::changes;
  if (!message.deviceActions().isEmpty()) shown << ReplyPart::deviceActions;
  if (!message.automations().isEmpty()) shown << ReplyPart::automationCards;
  if (!message.connectorActions().isEmpty()) shown << ReplyPart::connectorActions;
  if (!message.sources().isEmpty()) shown << ReplyPart::sources;
  if (!message.memoryUpdates().isEmpty()) shown << ReplyPart::memory;
  if (message.note()) {
    shown << ReplyPart::note;
    parts.noteWarns = noteWarns(*message.note());
    parts.noteRetries = noteOffersRetry(*message.note()) && context.canRetry;
  }

  // Tests the whole content, not the prose: a reply holding nothing but file blocks has blank
  // prose and still counts as having content.
  parts.contentPresent = !message.contentView().trimmed().isEmpty();
  parts.retryable = context.canRetry;
  parts.ratable = parts.contentPresent && message.hasServerId();
  // An ended reply without text keeps its actions when it can be retried, so that a failed one can
  // be regenerated.
  parts.showsActions = !live && (parts.contentPresent || context.canRetry);
  return parts;
}

}  // namespace tavro

#include "moc_reply_parts.cpp"
