#pragma once
// What the person is writing, apart from the conversation: the text, the
// message being edited (and the text written before the edit), the answer
// tier, research for the next message and the pending attachments. One per
// chat state (`ChatController.composer`). A keystroke changes these
// properties only: nothing else in the chat state hears of it.
//
// The rules that depend on the rest of the chat state (which tiers the
// account may use, whether research is offered, the guest's text limit) come
// in as `Rules`; the chat state calls `recheck` when what they read changed.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "models/chat_message.h"
#include "models/user.h"

namespace tavro {

class ComposerAttachments;

class ComposerState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Held by the chat state as ChatController.composer")
  /// The text being written.
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  /// A message of the person is being edited in the composer.
  Q_PROPERTY(bool editing READ isEditing NOTIFY editingChanged)
  /// The answer tier sent with each message.
  Q_PROPERTY(tavro::ComposerState::Tier tier READ tierChoice NOTIFY tierChanged)
  /// Research applies to the next message (on, and offered).
  Q_PROPERTY(bool research READ research NOTIFY researchChanged)
  /// The text is longer than the guest's limit allows.
  Q_PROPERTY(bool inputTooLong READ inputTooLong NOTIFY inputTooLongChanged)
  /// The pending attachments (the tray, the pickers and the drop zone feed and show them).
  Q_PROPERTY(tavro::ComposerAttachments* attachments READ attachments CONSTANT)
  Q_MOC_INCLUDE("attachments/composer_attachments.h")

 public:
  /// The answer tiers, in the order of `TavroTier`.
  enum class Tier { quick, standard, complex };
  Q_ENUM(Tier)

  /// What the composer's rules read of the rest of the chat state. Each is
  /// optional: without it every tier is allowed, research is offered and the
  /// text has no limit.
  struct Rules {
    std::function<bool(TavroTier)> tierAllowed;
    std::function<bool()> researchAllowed;
    /// The longest text that may be sent; nothing when there is no limit.
    std::function<std::optional<qint64>()> textLimit;
  };

  ComposerState(ComposerAttachments* attachments, TavroTier tier, QObject* parent = nullptr);

  void setRules(Rules rules);
  /// Signals what changed since the rules' inputs last changed: the allowed
  /// tiers, research, the text limit and whether the text is too long.
  void recheck();

  const QString& text() const { return text_; }
  void setText(const QString& text);
  /// Puts `text` in as the whole text without losing what the person wrote:
  /// the field that shows the text replaces it as one edit that its undo
  /// takes back. Without a field (none shows the text) it is set.
  void replaceText(const QString& text);

  bool isEditing() const { return editing_.has_value(); }
  const std::optional<ChatMessage>& editing() const { return editing_; }
  /// Puts `text` in the composer to edit `message`; the text written before
  /// the first of successive edits is kept.
  void startEditing(const ChatMessage& message, const QString& text);
  /// Ends an edit and gives back the text written before it.
  void endEditing();

  TavroTier tier() const { return tier_; }
  Tier tierChoice() const { return static_cast<Tier>(tier_); }
  bool isTierAllowed(TavroTier tier) const;
  /// False, changing nothing, when the tier is not allowed.
  bool setTier(TavroTier tier);
  /// A tier no longer allowed falls back to the standard one, else to the
  /// first allowed.
  void ensureTierAllowed();

  bool research() const { return researchOn_ && researchAllowed(); }
  bool researchAllowed() const;
  /// Turning it on does nothing while research is not offered.
  void setResearch(bool on);

  std::optional<qint64> textLimit() const;
  bool inputTooLong() const;

  ComposerAttachments* attachments() const { return attachments_; }

 signals:
  void textChanged();
  /// The field showing the text replaces it with `text` as one undoable edit.
  void replaceRequested(const QString& text);
  void editingChanged();
  void tierChanged();
  void researchChanged();
  void inputTooLongChanged();
  /// What the rules allow changed: a tier's lock, research, the text limit.
  void rulesChanged();

 private:
  struct Allowed {
    std::array<bool, 3> tiers{true, true, true};
    bool research = true;
    std::optional<qint64> textLimit;
    bool operator==(const Allowed&) const = default;
  };
  Allowed allowedNow() const;
  void changeText(const QString& text);
  /// Emits the derived values' signals when they differ from what was shown.
  void signalDerived();

  ComposerAttachments* attachments_;
  Rules rules_;
  QString text_;
  std::optional<ChatMessage> editing_;
  std::optional<QString> draftBeforeEdit_;
  TavroTier tier_;
  bool researchOn_ = false;
  Allowed allowed_;
  bool shownResearch_ = false;
  bool shownTooLong_ = false;
};

}  // namespace tavro
