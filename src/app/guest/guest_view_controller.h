#pragma once
// The common ground of the guest views' controllers: the chat state they
// follow, whether their view is shown (which runs their ticker), and a
// rebuild after every change of the guest's limits or of the reply in
// progress, every tick and every switch of the interface language.

#include <QtQml/qqmlregistration.h>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <optional>

#include "guest/guest_ticker.h"

namespace tavro {

class ChatController;

class GuestViewController : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  /// The chat state shown.
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)
  /// The view is on screen: its ticker runs.
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

 public:
  explicit GuestViewController(QObject* parent = nullptr);

  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);
  bool shown() const { return ticker_.shown(); }
  void setShown(bool shown);
  GuestTicker& ticker() { return ticker_; }
  /// Ticks once, as the timer does.
  void tick() { ticker_.tick(); }

 signals:
  void chatChanged();
  void shownChanged();

 protected:
  /// Recomputes what the view shows from the chat state at this moment.
  virtual void rebuild() = 0;
  /// The state changed (not a mere tick): controllers that keep a value
  /// decided at a notification take it again here.
  virtual void follow() {}
  /// The reset moment the view shows, for its ticker.
  virtual std::optional<QDateTime> resetMoment() const { return std::nullopt; }
  /// Rebuilds and hands the ticker the moment now shown.
  void update();

 private:
  QPointer<ChatController> chat_;
  GuestTicker ticker_;
};

}  // namespace tavro
