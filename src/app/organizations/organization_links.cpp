/*
 * Keeps the pending invitation token in one shared object for C++ and QML. The static functions go
 * through instance(), and changes pass through set, which notifies bindings.
 */
#include "organizations/organization_links.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>

#include "organizations/invitation_token.h"

namespace tavro {

OrganizationLinks::OrganizationLinks(QObject* parent) : QObject(parent) {}

OrganizationLinks* OrganizationLinks::instance() {
  // A QPointer turns null when the application deletes its child, so no dangling pointer is
  // returned.
  static QPointer<OrganizationLinks> shared;
  if (!shared) shared = new OrganizationLinks(QCoreApplication::instance());
  return shared;
}

OrganizationLinks* OrganizationLinks::create(QQmlEngine*, QJSEngine*) {
  OrganizationLinks* links = instance();
  // Without this the QML engine would own the singleton and delete it with itself.
  QJSEngine::setObjectOwnership(links, QJSEngine::CppOwnership);
  return links;
}

void OrganizationLinks::receiveInvite(const QString& raw) {
  std::optional<QString> token = cleanInvitationToken(raw);
  if (token) instance()->set(std::move(token));
}

void OrganizationLinks::clearInvite() { instance()->set(std::nullopt); }

std::optional<QString> OrganizationLinks::pendingInvite() { return instance()->pending_; }

void OrganizationLinks::set(std::optional<QString> value) {
  // An equal value emits nothing, so receiving the same token twice notifies once.
  if (value == pending_) return;
  pending_ = std::move(value);
  emit pendingInviteChanged();
}

}  // namespace tavro

#include "moc_organization_links.cpp"
