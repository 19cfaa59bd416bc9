#pragma once
// The compact usage gauge of the sidebar: one period of the conversation list's
// usage ("window" or "week") as the gauge words it, repainted every 60 s.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "usage/usage_meter_view.h"
#include "util/clock.h"

namespace tavro {

class ConversationListController;

class UsageGaugeController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// The conversation list, whose usage the page shows and refreshes.
  Q_PROPERTY(tavro::ConversationListController* conversations READ conversations WRITE setConversations NOTIFY
                 conversationsChanged)
  Q_MOC_INCLUDE("chat/conversation_list_controller.h")
  /// "window" or "week".
  Q_PROPERTY(QString period READ period WRITE setPeriod NOTIFY periodChanged)
  Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
  /// What the gauge shows.
  Q_PROPERTY(tavro::UsageMeterView view READ view NOTIFY viewChanged)

 public:
  explicit UsageGaugeController(QObject* parent = nullptr);
  ~UsageGaugeController() override;

  ConversationListController* conversations() const;
  void setConversations(ConversationListController* conversations);
  QString period() const { return period_; }
  void setPeriod(const QString& period);
  QString label() const { return label_; }
  void setLabel(const QString& label);
  UsageMeterView view() const { return view_; }

 signals:
  void conversationsChanged();
  void periodChanged();
  void labelChanged();
  void viewChanged();

 private:
  void rebuild();

  QPointer<ConversationListController> conversations_;
  QString period_ = QStringLiteral("window");
  QString label_;
  UsageMeterView view_;
  QList<QMetaObject::Connection> links_;
  std::unique_ptr<Timer> ticker_;
};

}  // namespace tavro
