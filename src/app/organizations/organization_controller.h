#pragma once
// The state behind the organization section: the last organization answer,
// its invoices and the load state, and every change the person starts, each
// run under one busy key so a view can put a spinner on the one control
// concerned. It holds no rule about who may do what: the service enforces
// its own.

#include <qcoro/qcorotask.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "api/api_exception.h"
#include "organizations/organization_records.h"

namespace tavro {

class ApiClient;

class OrganizationController : public QObject {
  Q_OBJECT

 public:
  using OnChanged = std::function<QCoro::Task<>()>;

  OrganizationController(ApiClient& api, OnChanged onChanged, QObject* parent = nullptr);

  /// Nothing until the first successful read.
  const std::optional<OrganizationState>& state() const { return state_; }
  /// Filled only for a viewer who manages.
  const QList<Invoice>& invoices() const { return invoices_; }
  bool loading() const { return loading_; }
  /// The last failed read worth showing (never 401, 419, 404 or 405).
  const std::optional<ApiException>& error() const { return error_; }
  /// The service answered 404 or 405 to the organization read.
  bool unavailable() const { return unavailable_; }
  /// The key of the running action ("create", "resend:<id>", …).
  const std::optional<QString>& busy() const { return busy_; }
  bool disposed() const { return disposed_; }

  /// Nothing without an organization; `member` when there is no membership.
  std::optional<OrgRole> role() const;
  bool manages() const;
  bool isOwner() const { return role() == OrgRole::owner; }

  /// Reads with the loading flag; never fails.
  QCoro::Task<> load();
  /// Reads quietly; never fails.
  QCoro::Task<> refresh();

  QCoro::Task<> create(BillingInterval interval, QString name, int seats);
  QCoro::Task<> rename(QString name);
  QCoro::Task<> deleteOrganization();
  QCoro::Task<> transfer(QString userId);
  QCoro::Task<> leave();
  QCoro::Task<InviteOutcome> invite(QStringList emails, OrgRole role);
  QCoro::Task<> resend(QString invitationId);
  QCoro::Task<> revoke(QString invitationId);
  QCoro::Task<> removeMember(QString userId);
  QCoro::Task<> changeRole(QString userId, OrgRole role);

  /// No notification from now on; listeners are dropped.
  void dispose();

 signals:
  void loadingChanged();
  void busyChanged();
  /// The state, the invoices, the error or `unavailable` changed.
  void stateChanged();

 private:
  QCoro::Task<> read();
  /// Puts a read's answer in: the state, then the invoices for a viewer who manages.
  void adopt(const OrganizationState& answer);
  void begin(const QString& key);
  void end(const QString& key);
  QCoro::Task<> run(QString key, QCoro::Task<> work);
  QCoro::Task<InviteOutcome> runInvite(QString key, QCoro::Task<InviteOutcome> work);

  QCoro::Task<> createWork(BillingInterval interval, QString name, int seats);
  QCoro::Task<> renameWork(QString name);
  QCoro::Task<> deleteWork();
  QCoro::Task<> transferWork(QString userId);
  QCoro::Task<> leaveWork();
  QCoro::Task<InviteOutcome> inviteWork(QStringList emails, OrgRole role);
  QCoro::Task<> resendWork(QString invitationId);
  QCoro::Task<> revokeWork(QString invitationId);
  QCoro::Task<> removeWork(QString userId);
  QCoro::Task<> roleWork(QString userId, OrgRole role);
  QCoro::Task<> runOnChanged();
  void emptyState();

  ApiClient& api_;
  OnChanged onChanged_;
  std::optional<OrganizationState> state_;
  QList<Invoice> invoices_;
  bool loading_ = false;
  std::optional<ApiException> error_;
  bool unavailable_ = false;
  std::optional<QString> busy_;
  bool disposed_ = false;
  /// Only the newest read's answer is taken; only the newest load ends `loading`.
  quint64 readGeneration_ = 0;
  quint64 loadGeneration_ = 0;
};

}  // namespace tavro
