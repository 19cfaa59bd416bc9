/*
 * Connects the guest limits, the ticker and the interface language to a derived controller's
 * rebuild(). A change of the limits goes through followed(), so that follow() can take a new value
 * first; ticks and language switches go straight to update().
 */
#include "guest/guest_view_controller.h"

#include "l10n/l10n.h"
#include "chat/conversation_list_controller.h"
#include "chat/guest_limits_controller.h"

namespace tavro {

GuestViewController::GuestViewController(QObject* parent) : QObject(parent) {
  connect(&ticker_, &GuestTicker::ticked, this, &GuestViewController::update);
  if (L10n* l10n = L10n::instance()) connect(l10n, &L10n::languageChanged, this, &GuestViewController::update);
}

void GuestViewController::setGuestLimits(GuestLimitsController* guestLimits) {
  if (guestLimits_ == guestLimits) return;
  if (guestLimits_) disconnect(guestLimits_, nullptr, this, nullptr);
  guestLimits_ = guestLimits;
  if (guestLimits) connect(guestLimits, &GuestLimitsController::changed, this, &GuestViewController::followed);
  emit guestLimitsChanged();
  followed();
}

void GuestViewController::setConversations(ConversationListController* conversations) {
  if (conversations_ == conversations) return;
  conversations_ = conversations;
  ticker_.setConversations(conversations);
  emit conversationsChanged();
}

void GuestViewController::followed() {
  follow();
  update();
}

void GuestViewController::setShown(bool shown) {
  if (ticker_.shown() == shown) return;
  ticker_.setShown(shown);
  emit shownChanged();
  // No ticks arrive while hidden, so relative times may be out of date; rebuilding here avoids
  // showing them until the first tick, 15 s later.
  if (shown) update();
}

void GuestViewController::update() {
  rebuild();
  ticker_.setResetsAt(resetMoment());
}

}  // namespace tavro

#include "moc_guest_view_controller.cpp"
