/*
 * Keeps one usage meter's view current for QML. Setters, language changes, usage changes and a
 * 60-second timer all lead to the same rebuild, which recomputes the whole view and signals only
 * when it differs. The list is held weakly: once it is destroyed, the next rebuild shows the meter
 * without a period.
 */
#include "usage/usage_gauge_controller.h"

#include "chat/conversation_list_controller.h"
#include "l10n/l10n.h"
#include "usage/usage_chat_seam.h"
#include "usage/usage_texts.h"

namespace tavro {

UsageGaugeController::UsageGaugeController(QObject* parent) : QObject(parent), ticker_(makeTimer()) {
  ticker_->start(std::chrono::seconds(60), true, [this] { rebuild(); });
  if (L10n* scope = L10n::instance()) connect(scope, &L10n::languageChanged, this, &UsageGaugeController::rebuild);
  rebuild();
}

UsageGaugeController::~UsageGaugeController() {
  if (ticker_) ticker_->stop();
}

ConversationListController* UsageGaugeController::conversations() const { return conversations_; }

void UsageGaugeController::setConversations(ConversationListController* conversations) {
  if (conversations_ == conversations) return;
  // The old list's links must go before the new ones replace them, or the old list would go on
  // triggering rebuilds.
  for (const auto& link : std::as_const(links_)) disconnect(link);
  conversations_ = conversations;
  links_ = usage_chat::follow(conversations, nullptr, this, [this] { rebuild(); });
  emit conversationsChanged();
  rebuild();
}

void UsageGaugeController::setPeriod(const QString& period) {
  if (period_ == period) return;
  period_ = period;
  emit periodChanged();
  rebuild();
}

void UsageGaugeController::setLabel(const QString& label) {
  if (label_ == label) return;
  label_ = label;
  emit labelChanged();
  rebuild();
}

void UsageGaugeController::rebuild() {
  const AppLocalizations* l10n = L10n::instance() ? L10n::instance()->l10n() : nullptr;
  // Without a catalog the previous view stays as it is; a later tick or language change tries
  // again.
  if (!l10n) return;
  const std::optional<Usage> usage = usage_chat::usage(conversations_);
  std::optional<UsagePeriod> period;
  // Any value other than "week" selects the window, so a mistyped period shows no error.
  if (usage) period = period_ == u"week" ? usage->week() : usage->window();
  const MeterTexts texts = gaugeTexts(*l10n, label_, period, tavroNow());
  const qint64 percent = period ? period->percent() : 0;
  UsageMeterView view;
  view.label = label_;
  view.used = texts.used;
  view.reset = texts.reset;
  view.accessible = texts.accessible;
  // Only the bar is clamped: 130 percent fills it to 1.0, while the tone and the danger flag below
  // still see 130.
  view.share = std::clamp(percent / 100.0, 0.0, 1.0);
  view.tone = int(gaugeTone(percent));
  view.usedDanger = percent >= 100;
  // Most inputs stay equal between ticks, and this comparison spares QML a repaint then. A field
  // left out of the view's equality would miss updates.
  if (view == view_) return;
  view_ = view;
  emit viewChanged();
}

}  // namespace tavro

#include "moc_usage_gauge_controller.cpp"
