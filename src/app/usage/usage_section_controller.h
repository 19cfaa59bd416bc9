#pragma once
// The usage page: the plan, the meters of the session window and the weeks,
// the forecast, the credit balance, the offered resets (and spending one)
// and the answer tiers. Everything is drawn from the conversation list's usage
// record; the texts are rebuilt every 60 s and on every change it follows.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "models/usage.h"
#include "usage/usage_chat_seam.h"
#include "usage/usage_meter_view.h"
#include "usage/usage_reset_list_model.h"
#include "util/clock.h"

namespace tavro {

class ApiClient;
class ConversationListController;
class SessionController;

class UsageSectionController : public QObject {
  Q_OBJECT
  Q_MOC_INCLUDE("services/session_controller.h")
  QML_ELEMENT

  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// The conversation list, whose usage the page shows and refreshes.
  Q_PROPERTY(tavro::ConversationListController* conversations READ conversations WRITE setConversations NOTIFY
                 conversationsChanged)
  Q_MOC_INCLUDE("chat/conversation_list_controller.h")
  /// The signed-in account is a guest.
  Q_PROPERTY(bool guest READ guest NOTIFY viewChanged)
  /// The plan's name and its one-line description.
  Q_PROPERTY(QString planName READ planName NOTIFY viewChanged)
  Q_PROPERTY(QString planDetail READ planDetail NOTIFY viewChanged)
  /// The plan button that leads to the plan page.
  Q_PROPERTY(bool managePlan READ managePlan NOTIFY viewChanged)
  Q_PROPERTY(tavro::UsageMeterView sessionMeter READ sessionMeter NOTIFY viewChanged)
  Q_PROPERTY(tavro::UsageMeterView weekMeter READ weekMeter NOTIFY viewChanged)
  /// Shown only when the record has a complex-tier week.
  Q_PROPERTY(bool hasComplexMeter READ hasComplexMeter NOTIFY viewChanged)
  Q_PROPERTY(tavro::UsageMeterView complexMeter READ complexMeter NOTIFY viewChanged)
  /// The forecast sentence; empty without a forecast.
  Q_PROPERTY(QString forecast READ forecast NOTIFY viewChanged)
  Q_PROPERTY(QString explanation READ explanation NOTIFY viewChanged)
  /// The credit balance ("—" without one).
  Q_PROPERTY(QString creditBalance READ creditBalance NOTIFY viewChanged)
  /// The offered resets (none for a guest).
  Q_PROPERTY(tavro::UsageResetListModel* resets READ resets CONSTANT)
  /// Says under the resets that the list was cut; empty when whole.
  Q_PROPERTY(QString resetsCutNote READ resetsCutNote NOTIFY viewChanged)
  /// The reset being spent; empty when none.
  Q_PROPERTY(QString spending READ spending NOTIFY spendingChanged)
  /// The labels of the answer tiers the plan includes.
  Q_PROPERTY(QStringList tiers READ tiers NOTIFY viewChanged)

 public:
  explicit UsageSectionController(QObject* parent = nullptr);
  ~UsageSectionController() override;

  SessionController* session() const;
  void setSession(SessionController* session);
  ConversationListController* conversations() const;
  void setConversations(ConversationListController* conversations);

  /// Where the page reads from and asks; QML sets `session` and `conversations` instead.
  void setSources(UsageSources sources);

  bool guest() const { return guest_; }
  QString planName() const { return planName_; }
  QString planDetail() const { return planDetail_; }
  bool managePlan() const { return managePlan_; }
  UsageMeterView sessionMeter() const { return sessionMeter_; }
  UsageMeterView weekMeter() const { return weekMeter_; }
  bool hasComplexMeter() const { return hasComplexMeter_; }
  UsageMeterView complexMeter() const { return complexMeter_; }
  QString forecast() const { return forecast_; }
  QString explanation() const { return explanation_; }
  QString creditBalance() const { return creditBalance_; }
  UsageResetListModel* resets() const { return resets_; }
  QString resetsCutNote() const { return resetsCutNote_; }
  QString spending() const { return spending_; }
  QStringList tiers() const { return tiers_; }

  /// After the person confirmed: spends the offered reset. One at a time.
  Q_INVOKABLE void useReset(const QString& resetId);
  QCoro::Task<> useResetTask(QString resetId);
  /// Reads everything again at the present moment.
  Q_INVOKABLE void rebuild();

 signals:
  void sessionChanged();
  void conversationsChanged();
  void viewChanged();
  void spendingChanged();

 private:
  void wire();
  void setSpending(const QString& id);

  QPointer<SessionController> session_;
  QPointer<ConversationListController> conversations_;
  UsageSources sources_;
  QList<QMetaObject::Connection> links_;
  std::unique_ptr<Timer> ticker_;
  UsageResetListModel* resets_;

  bool guest_ = false;
  QString planName_, planDetail_, forecast_, explanation_, creditBalance_, spending_;
  QString resetsCutNote_;
  bool managePlan_ = false, hasComplexMeter_ = false;
  UsageMeterView sessionMeter_, weekMeter_, complexMeter_;
  QStringList tiers_;
};

}  // namespace tavro
