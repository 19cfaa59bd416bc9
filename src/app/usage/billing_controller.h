#pragma once
// Holds the account's plan data for one screen: loads it, refreshes it when
// the program comes back to the foreground, and runs `onChanged` when a
// refresh finds that the plan data really changed.

#include <QObject>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "api/api_exception.h"
#include "usage/billing_records.h"

namespace tavro {

class ApiClient;

class BillingController : public QObject {
  Q_OBJECT

 public:
  using OnChanged = std::function<QCoro::Task<>()>;

  BillingController(ApiClient& api, OnChanged onChanged, QObject* parent = nullptr);

  /// The last plan data read, if any.
  const std::optional<BillingInfo>& info() const { return info_; }
  /// The last failed read worth showing (never 401, 419, 404 or 405).
  const std::optional<ApiException>& error() const { return error_; }
  bool loading() const { return loading_; }
  bool disposed() const { return disposed_; }

  /// Reads the plan data, showing progress; never fails on a refusal.
  QCoro::Task<> load();
  /// Reads it again quietly; `onChanged` runs when it differs from what was
  /// held before (never on the first read).
  QCoro::Task<> refresh();
  /// No notification, and no `onChanged`, from now on.
  void dispose();

  /// What identifies the plan data; equal texts mean nothing changed.
  static QString fingerprint(const std::optional<BillingInfo>& info);

 signals:
  /// After every change of the info, the error or the loading flag.
  void changed();

 private:
  QCoro::Task<> readBilling();
  void notify();

  ApiClient& api_;
  OnChanged onChanged_;
  std::optional<BillingInfo> info_;
  std::optional<ApiException> error_;
  bool loading_ = false;
  bool disposed_ = false;
};

}  // namespace tavro
