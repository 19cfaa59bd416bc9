#pragma once
// Which parts an assistant reply shows, in their fixed order, and with what
// state: worked out from the message record at every change, so a part
// appears in its place as the reply streams and never moves.

#include <QtQml/qqmlregistration.h>

#include <QList>

#include "models/chat_message.h"
#include "util/growing_text.h"

namespace tavro {

/// The parts of a reply, in the order they stand in the view.
enum class ReplyPart {
  automationLabel,
  research,
  search,
  workspaceActivity,
  thinking,
  buildThinking,
  thinkingDots,
  codeRuns,
  tools,
  agents,
  images,
  videos,
  documents,
  prose,
  buildStatus,
  creationCard,
  changes,
  deviceActions,
  automationCards,
  connectorActions,
  sources,
  memory,
  note,
};

/// What the view knows beyond the message itself.
struct ReplyContext {
  /// The reply made a creation.
  bool hasCreation = false;
  /// The conversation's latest project version holds a file.
  bool projectHasFiles = false;
  /// The reply may be regenerated (the newest one, nothing in progress).
  bool canRetry = false;
  /// The reply's prose (its text without file and suggestion blocks).
  GrowingText prose;
};

/// The parts shown and their state; QML reads it as `parts` of the message
/// view controller (one boolean per part).
class ReplyParts {
  Q_GADGET
  QML_VALUE_TYPE(replyParts)
  Q_PROPERTY(bool automationLabel READ automationLabel CONSTANT)
  Q_PROPERTY(bool research READ research CONSTANT)
  Q_PROPERTY(bool search READ search CONSTANT)
  Q_PROPERTY(bool workspaceActivity READ workspaceActivity CONSTANT)
  Q_PROPERTY(bool thinking READ thinking CONSTANT)
  Q_PROPERTY(bool buildThinking READ buildThinking CONSTANT)
  Q_PROPERTY(bool thinkingDots READ thinkingDots CONSTANT)
  Q_PROPERTY(bool codeRuns READ codeRuns CONSTANT)
  Q_PROPERTY(bool tools READ tools CONSTANT)
  Q_PROPERTY(bool agents READ agents CONSTANT)
  Q_PROPERTY(bool images READ images CONSTANT)
  Q_PROPERTY(bool videos READ videos CONSTANT)
  Q_PROPERTY(bool documents READ documents CONSTANT)
  Q_PROPERTY(bool prose READ prose CONSTANT)
  Q_PROPERTY(bool buildStatus READ buildStatus CONSTANT)
  Q_PROPERTY(bool creationCard READ creationCard CONSTANT)
  Q_PROPERTY(bool changes READ changes CONSTANT)
  Q_PROPERTY(bool deviceActions READ deviceActions CONSTANT)
  Q_PROPERTY(bool automationCards READ automationCards CONSTANT)
  Q_PROPERTY(bool connectorActions READ connectorActions CONSTANT)
  Q_PROPERTY(bool sources READ sources CONSTANT)
  Q_PROPERTY(bool memory READ memory CONSTANT)
  Q_PROPERTY(bool note READ note CONSTANT)
  /// The answer actions stand under the parts.
  Q_PROPERTY(bool actions READ actions CONSTANT)
  /// The reply's text is not blank: copy, read aloud and rating are offered.
  Q_PROPERTY(bool hasContent READ hasContent CONSTANT)
  /// Like and dislike are offered (content and a server id).
  Q_PROPERTY(bool canRate READ canRate CONSTANT)
  /// The reply may be regenerated.
  Q_PROPERTY(bool canRetry READ canRetry CONSTANT)
  /// The search's last query is still running.
  Q_PROPERTY(bool searchActive READ searchActive CONSTANT)
  /// The research is still going on before the prose (its second line may show).
  Q_PROPERTY(bool researchActive READ researchActive CONSTANT)
  /// The thinking summary is still thinking.
  Q_PROPERTY(bool thinkingActive READ thinkingActive CONSTANT)
  /// The note is drawn as a warning (every kind but a stop).
  Q_PROPERTY(bool noteWarning READ noteWarning CONSTANT)
  /// The note offers "Try again".
  Q_PROPERTY(bool noteRetry READ noteRetry CONSTANT)

 public:
  ReplyParts() = default;
  QList<ReplyPart> shown;
  bool showsActions = false;
  bool contentPresent = false;
  bool ratable = false;
  bool retryable = false;
  bool searchRunning = false;
  bool researchRunning = false;
  bool thinkingRunning = false;
  bool noteWarns = false;
  bool noteRetries = false;

  bool has(ReplyPart part) const { return shown.contains(part); }
  bool automationLabel() const { return has(ReplyPart::automationLabel); }
  bool research() const { return has(ReplyPart::research); }
  bool search() const { return has(ReplyPart::search); }
  bool workspaceActivity() const { return has(ReplyPart::workspaceActivity); }
  bool thinking() const { return has(ReplyPart::thinking); }
  bool buildThinking() const { return has(ReplyPart::buildThinking); }
  bool thinkingDots() const { return has(ReplyPart::thinkingDots); }
  bool codeRuns() const { return has(ReplyPart::codeRuns); }
  bool tools() const { return has(ReplyPart::tools); }
  bool agents() const { return has(ReplyPart::agents); }
  bool images() const { return has(ReplyPart::images); }
  bool videos() const { return has(ReplyPart::videos); }
  bool documents() const { return has(ReplyPart::documents); }
  bool prose() const { return has(ReplyPart::prose); }
  bool buildStatus() const { return has(ReplyPart::buildStatus); }
  bool creationCard() const { return has(ReplyPart::creationCard); }
  bool changes() const { return has(ReplyPart::changes); }
  bool deviceActions() const { return has(ReplyPart::deviceActions); }
  bool automationCards() const { return has(ReplyPart::automationCards); }
  bool connectorActions() const { return has(ReplyPart::connectorActions); }
  bool sources() const { return has(ReplyPart::sources); }
  bool memory() const { return has(ReplyPart::memory); }
  bool note() const { return has(ReplyPart::note); }
  bool actions() const { return showsActions; }
  bool hasContent() const { return contentPresent; }
  bool canRate() const { return ratable; }
  bool canRetry() const { return retryable; }
  bool searchActive() const { return searchRunning; }
  bool researchActive() const { return researchRunning; }
  bool thinkingActive() const { return thinkingRunning; }
  bool noteWarning() const { return noteWarns; }
  bool noteRetry() const { return noteRetries; }

  bool operator==(const ReplyParts&) const = default;
};

/// The parts of an assistant reply and their state.
ReplyParts replyParts(const ChatMessage& message, const ReplyContext& context);

/// The server tools the tool view lists: `visibleTools`, less the running
/// code tools while a code run runs (its own card shows it).
QList<ToolActivity> replyTools(const ChatMessage& message);

}  // namespace tavro
