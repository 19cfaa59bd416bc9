#pragma once
// Links of the program's own scheme, `tavro`: the grammar and the handler
// that listens to the link stream once per process, filling the two pending
// slots (`ConversationLinks`, `PromptLinks`). A link never acts on
// its own: a prompt goes into the composer unsent, an invitation waits for
// the person to accept it, a conversation is only opened.

#include <QString>
#include <QUrl>
#include <optional>

namespace tavro {

enum class DeepLinkKind { conversation, newConversation, invite, authCallback, open };

/// Nothing when the scheme is not "tavro".
std::optional<DeepLinkKind> parseDeepLink(const QUrl& link);
std::optional<QString> conversationIdOf(const QUrl& link);
std::optional<QString> promptOf(const QUrl& link);
std::optional<QString> inviteTokenOf(const QUrl& link);

/// Trimmed and lowered, when it is 26 of a-z and 0-9.
std::optional<QString> cleanConversationId(const std::optional<QString>& text);
/// Without control characters (line breaks and tabs stay; line and paragraph
/// separators become line breaks) and bidirectional marks, trimmed; beyond
/// 4000 code points, the first 4000 with the whitespace at the cut trimmed.
QString cleanPrompt(const std::optional<QString>& text);

inline constexpr int maxPromptCodePoints = 4000;

struct DeepLinks {
  /// Listens to the link stream (`LinkChannel`), the launch link first; once
  /// per process, later calls do nothing.
  static void start();
  /// What one delivered link does.
  static void handle(const QString& text);
};

}  // namespace tavro
