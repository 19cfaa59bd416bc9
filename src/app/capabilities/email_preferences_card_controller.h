#pragma once
// The account page's e-mail preferences: tips and news, and reminders,
// saved to the account as soon as a switch moves (the newest save wins).

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>
#include "services/session_controller.h"

namespace tavro {


class EmailPreferencesCardController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// The shown values: pending while a save is in flight, else the account's.
  Q_PROPERTY(bool marketing READ marketing NOTIFY valuesChanged)
  Q_PROPERTY(bool reminders READ reminders NOTIFY valuesChanged)

 public:
  explicit EmailPreferencesCardController(QObject* parent = nullptr);

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  bool marketing() const;
  bool reminders() const;
  int saveGeneration() const { return generation_; }

  Q_INVOKABLE void setMarketing(bool on) { save(on, std::nullopt); }
  Q_INVOKABLE void setReminders(bool on) { save(std::nullopt, on); }
  void save(std::optional<bool> marketing, std::optional<bool> reminders);

 signals:
  void sessionChanged();
  void valuesChanged();

 private:
  QCoro::Task<> saveTask(int generation, std::optional<bool> marketing, std::optional<bool> reminders);

  QPointer<SessionController> session_;
  QMetaObject::Connection link_;
  std::optional<bool> pendingMarketing_;
  std::optional<bool> pendingReminders_;
  int generation_ = 0;
};

}  // namespace tavro
