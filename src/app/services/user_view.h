#pragma once
// The signed-in account as QML reads it: a value over the `User` record
// (empty while signed out), read in place without a JSON round trip.

#include <QtQml/qqmlregistration.h>

#include <QDateTime>
#include <QString>
#include <optional>

#include "models/user.h"

namespace tavro {

class UserView {
  Q_GADGET
  QML_VALUE_TYPE(userView)
  /// False while there is no account (signed out, or not yet read).
  Q_PROPERTY(bool present READ present CONSTANT)
  Q_PROPERTY(QString id READ id CONSTANT)
  Q_PROPERTY(QString name READ name CONSTANT)
  Q_PROPERTY(QString email READ email CONSTANT)
  /// The name the assistant uses; empty when none.
  Q_PROPERTY(QString displayName READ displayName CONSTANT)
  /// One upper-case character for the avatar ("?" when nothing to take it from).
  Q_PROPERTY(QString initial READ initial CONSTANT)
  Q_PROPERTY(bool isGuest READ isGuest CONSTANT)
  /// The plan's key ("free", "pro", ...) and name.
  Q_PROPERTY(QString planKey READ planKey CONSTANT)
  Q_PROPERTY(QString planName READ planName CONSTANT)
  /// The account's language code; empty when none.
  Q_PROPERTY(QString locale READ locale CONSTANT)
  /// Invalid when unknown.
  Q_PROPERTY(QDateTime createdAt READ createdAt CONSTANT)
  Q_PROPERTY(bool hasPassword READ hasPassword CONSTANT)
  Q_PROPERTY(bool needsOnboarding READ needsOnboarding CONSTANT)

 public:
  UserView() = default;
  explicit UserView(std::optional<User> user) : user_(std::move(user)) {}

  const std::optional<User>& user() const { return user_; }
  bool present() const { return user_.has_value(); }
  QString id() const { return user_ ? user_->id() : QString(); }
  QString name() const { return user_ ? user_->name() : QString(); }
  QString email() const { return user_ ? user_->email() : QString(); }
  QString displayName() const { return user_ ? user_->displayName().value_or(QString()) : QString(); }
  QString initial() const { return user_ ? user_->initial() : QString(); }
  bool isGuest() const { return user_ && user_->isGuest(); }
  QString planKey() const { return user_ ? user_->plan().key() : QString(); }
  QString planName() const { return user_ ? user_->plan().name() : QString(); }
  QString locale() const { return user_ ? user_->locale().value_or(QString()) : QString(); }
  QDateTime createdAt() const { return user_ ? user_->createdAt().value_or(QDateTime()) : QDateTime(); }
  bool hasPassword() const { return user_ && user_->hasPassword(); }
  bool needsOnboarding() const { return user_ && user_->needsOnboarding(); }

  friend bool operator==(const UserView&, const UserView&) = default;

 private:
  std::optional<User> user_;
};

}  // namespace tavro
