#pragma once
// Links of the program's own scheme, `tavro`: the grammar, the two pending
// slots (a conversation to open, a prompt to start with) and the handler
// that listens to the link stream once per process. A link never acts on
// its own: a prompt goes into the composer unsent, an invitation waits for
// the person to accept it, a conversation is only opened.

#include <QtQml/qqmlregistration.h>

#include <QObject>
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

/// One pending value of the process; it survives sign-in, sign-out and
/// account changes. Base of the two slots below.
class PendingLinkSlot : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  const std::optional<QString>& pending() const { return pending_; }
  std::optional<QString> take();

 signals:
  void pendingChanged();

 protected:
  void set(std::optional<QString> value);

 private:
  std::optional<QString> pending_;
};

class ConversationLinks : public PendingLinkSlot {
  Q_OBJECT

 public:
  using PendingLinkSlot::PendingLinkSlot;
  static ConversationLinks* instance();
  /// A valid id replaces the pending one; anything else changes nothing.
  static void receive(const std::optional<QString>& text);
};

class PromptLinks : public PendingLinkSlot {
  Q_OBJECT

 public:
  using PendingLinkSlot::PendingLinkSlot;
  static PromptLinks* instance();
  /// The cleaned prompt (an empty one too) replaces the pending one.
  static void receive(const std::optional<QString>& text);
};

struct DeepLinks {
  /// Listens to the link stream (`LinkChannel`), the launch link first; once
  /// per process, later calls do nothing.
  static void start();
  /// What one delivered link does.
  static void handle(const QString& text);
};

}  // namespace tavro
