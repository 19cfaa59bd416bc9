#pragma once
// The one pending organization invitation of the process. A link hands its
// raw token here; the invitation gate shows it and clears it. It survives
// sign-in and sign-out, so an invitation opened while signed out is offered
// once the person has signed in. QML singleton "OrganizationLinks".

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tavro {

class OrganizationLinks : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  /// The pending token; empty when there is none.
  Q_PROPERTY(QString pendingInvite READ pendingInviteText NOTIFY pendingInviteChanged)

 public:
  explicit OrganizationLinks(QObject* parent);
  /// The process-wide instance, made on first use and never disposed.
  static OrganizationLinks* instance();
  static OrganizationLinks* create(QQmlEngine*, QJSEngine*);

  /// A token that fails `cleanInvitationToken` is ignored and the pending
  /// value stays as it was; a valid one becomes the pending value.
  static void receiveInvite(const QString& raw);
  static void clearInvite();
  static std::optional<QString> pendingInvite();

  Q_INVOKABLE void clear() { clearInvite(); }
  QString pendingInviteText() const { return pending_.value_or(QString()); }

 signals:
  void pendingInviteChanged();

 private:
  void set(std::optional<QString> value);

  std::optional<QString> pending_;
};

}  // namespace tavro
