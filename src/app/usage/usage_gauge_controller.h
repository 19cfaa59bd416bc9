#pragma once
// The compact usage gauge of the sidebar: one period of the chat state's
// usage ("window" or "week") as the gauge words it, repainted every 60 s.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "usage/usage_meter_view.h"
#include "util/clock.h"

namespace tavro {

class ChatController;

class UsageGaugeController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)
  /// "window" or "week".
  Q_PROPERTY(QString period READ period WRITE setPeriod NOTIFY periodChanged)
  Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
  /// What the gauge shows.
  Q_PROPERTY(tavro::UsageMeterView view READ view NOTIFY viewChanged)

 public:
  explicit UsageGaugeController(QObject* parent = nullptr);
  ~UsageGaugeController() override;

  ChatController* chat() const;
  void setChat(ChatController* chat);
  QString period() const { return period_; }
  void setPeriod(const QString& period);
  QString label() const { return label_; }
  void setLabel(const QString& label);
  UsageMeterView view() const { return view_; }

 signals:
  void chatChanged();
  void periodChanged();
  void labelChanged();
  void viewChanged();

 private:
  void rebuild();

  QPointer<ChatController> chat_;
  QString period_ = QStringLiteral("window");
  QString label_;
  UsageMeterView view_;
  QList<QMetaObject::Connection> links_;
  std::unique_ptr<Timer> ticker_;
};

}  // namespace tavro
