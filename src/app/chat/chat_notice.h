#pragma once
// The notice above the composer and the guest's limits, as records the chat
// state keeps and QML reads. A notice's texts are rendered from the catalog
// when they are read, so a language switch shows them in the new language.

#include <QtQml/qqmlregistration.h>

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace tavro {

class ApiException;
class AppLocalizations;

class ChatNotice {
  Q_GADGET
  QML_VALUE_TYPE(chatNotice)
  /// A notice is shown; false for the empty value.
  Q_PROPERTY(bool shown READ shown CONSTANT)
  /// The title in the interface language.
  Q_PROPERTY(QString title READ titleText CONSTANT)
  /// The detail in the interface language; empty when none.
  Q_PROPERTY(QString detail READ detailText CONSTANT)
  /// Sets the notice's look.
  Q_PROPERTY(tavro::ChatNotice::Kind kind READ kind CONSTANT)
  /// The one button of the notice, `none` without one.
  Q_PROPERTY(tavro::ChatNotice::Action action READ action CONSTANT)

 public:
  enum class Kind { error, limit, info };
  Q_ENUM(Kind)
  enum class Action {
    none,
    retry,            ///< repeat the refused action
    signUp,           ///< lead the guest to creating an account
    newConversation,  ///< start a new conversation
    useStandardTier,  ///< dismiss, switch to the standard tier, focus the composer
  };
  Q_ENUM(Action)

  /// A text of the notice in a catalog's language.
  using Text = std::function<QString(const AppLocalizations&)>;

  /// No notice.
  ChatNotice() = default;
  ChatNotice(Text title, Text detail, Kind kind, Action action = Action::none);

  /// The notice of a 429 refusal.
  static ChatNotice limit(const ApiException& error, bool guest);
  /// The guest's limit notice, with the moment the block ends when known.
  static ChatNotice guestFull(const std::optional<QDateTime>& resetsAt);

  bool shown() const { return bool(title_); }
  Kind kind() const { return kind_; }
  Action action() const { return action_; }
  bool hasAction() const { return action_ != Action::none; }
  QString title(const AppLocalizations& l10n) const;
  /// Nothing when the notice has no detail.
  std::optional<QString> detail(const AppLocalizations& l10n) const;
  QString titleText() const;
  QString detailText() const;

 private:
  Text title_;
  Text detail_;
  Kind kind_ = Kind::error;
  Action action_ = Action::none;
};

using NoticeKind = ChatNotice::Kind;
using NoticeAction = ChatNotice::Action;

/// Why a guest may not write now, and until when.
class GuestBlock {
  Q_GADGET
  QML_VALUE_TYPE(guestBlock)
  /// A block is in force; false for the empty value.
  Q_PROPERTY(bool active READ active CONSTANT)
  Q_PROPERTY(tavro::GuestBlock::Kind kind READ kind CONSTANT)
  /// When the block ends; invalid when unknown.
  Q_PROPERTY(QDateTime resetsAt READ resetsAtValue CONSTANT)

 public:
  enum class Kind {
    ip,      ///< the service refuses the guest's network address
    week,    ///< the week's usage is used up
    window,  ///< the current usage window is used up
  };
  Q_ENUM(Kind)

  GuestBlock() = default;
  GuestBlock(Kind kind, std::optional<QDateTime> resetsAt)
      : active_(true), kind_(kind), resetsAt_(std::move(resetsAt)) {}

  bool active() const { return active_; }
  Kind kind() const { return kind_; }
  const std::optional<QDateTime>& resetsAt() const { return resetsAt_; }
  QDateTime resetsAtValue() const { return resetsAt_.value_or(QDateTime()); }

  friend bool operator==(const GuestBlock&, const GuestBlock&) = default;

 private:
  bool active_ = false;
  Kind kind_ = Kind::window;
  std::optional<QDateTime> resetsAt_;
};

using GuestBlockKind = GuestBlock::Kind;

}  // namespace tavro
