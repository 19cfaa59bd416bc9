#pragma once
// One pending value of the process, filled by a link of the program's own
// scheme; it survives sign-in, sign-out and account changes.

#include <QObject>
#include <QString>
#include <optional>

namespace tavro {

/// Base of the two slots (`ConversationLinks`, `PromptLinks`).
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

}  // namespace tavro
