#include "guest/guest_view_controller.h"

#include "l10n/l10n.h"
#include "chat/chat_controller.h"

namespace tavro {

GuestViewController::GuestViewController(QObject* parent) : QObject(parent) {
  connect(&ticker_, &GuestTicker::ticked, this, &GuestViewController::update);
  if (L10n* l10n = L10n::instance()) connect(l10n, &L10n::languageChanged, this, &GuestViewController::update);
}

void GuestViewController::setChat(ChatController* chat) {
  if (chat_ == chat) return;
  if (chat_) {
    disconnect(chat_, nullptr, this, nullptr);
    disconnect(chat_->guestLimits(), nullptr, this, nullptr);
  }
  chat_ = chat;
  ticker_.setConversations(chat ? chat->conversations() : nullptr);
  if (chat) {
    const auto followed = [this] {
      follow();
      update();
    };
    connect(chat->guestLimits(), &GuestLimitsController::changed, this, followed);
    // The home's questions wait for the reply in progress.
    connect(chat, &ChatController::replyInProgressChanged, this, followed);
  }
  emit chatChanged();
  follow();
  update();
}

void GuestViewController::setShown(bool shown) {
  if (ticker_.shown() == shown) return;
  ticker_.setShown(shown);
  emit shownChanged();
  if (shown) update();
}

void GuestViewController::update() {
  rebuild();
  ticker_.setResetsAt(resetMoment());
}

}  // namespace tavro
