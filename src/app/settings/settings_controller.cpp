/*
 * Turns the session, the chat state, the theme and the language into what a settings window shows,
 * and decides when that window must go. Changes in these sources end in rebuild(), which works out
 * the rows of every card afresh and then emits headerChanged. Session changes go through
 * sessionUpdated(), which checks for leaving before it claims the drafts, because leaving_ blocks
 * the claim. The window belongs to the session generation seen at the first signed-in check, and
 * leaving_ is never reset once set.
 */
#include "settings/settings_controller.h"

#include <QTimer>

#include "chat/conversation_list_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/appearance_controller.h"
#include "services/locale_controller.h"
#include "services/notice_controller.h"
#include "services/session_controller.h"
#include "settings/settings_chat_seam.h"
#include "services/account_labels.h"
#include "util/format.h"
#include "services/site_pages.h"

namespace tavro {

namespace {

using SettingsSection::Section;

// The cards of the list, top to bottom; rows that a rule hides are left out
// when the card is built.
const QList<QList<Section>>& settingsCardLayout() {
  // The position in the outer list is the card's index in cards_. The order need not follow the
  // enum: account comes before usage there but sits in a later card here.
  static const QList<QList<Section>> layout{
      {Section::profile, Section::appearance, Section::language},
      {Section::capabilities, Section::connectors},
      {Section::device},
      {Section::messaging},
      {Section::usage, Section::billing, Section::organization},
      {Section::account, Section::data},
      {Section::support},
  };
  return layout;
}

}  // namespace

QString themeLabel(const AppLocalizations& l10n, ThemeChoice theme) {
  switch (theme) {
    case ThemeChoice::auto_: return l10n.themeAuto();
    case ThemeChoice::light: return l10n.themeLight();
    case ThemeChoice::dark: return l10n.themeDark();
  }
  return {};
}

QString replyFontLabel(const AppLocalizations& l10n, ReplyFont font) {
  switch (font) {
    case ReplyFont::serif: return l10n.fontSerif();
    case ReplyFont::sans: return l10n.fontSans();
    case ReplyFont::system: return l10n.fontSystem();
    case ReplyFont::legible: return l10n.fontLegible();
  }
  return {};
}

SettingsController::SettingsController(QObject* parent) : QObject(parent) {
  // One model per card of the layout, made once: cards is a CONSTANT property, so later changes
  // must go through the rows of these models and not through the list itself.
  for (qsizetype i = 0; i < settingsCardLayout().size(); ++i) cards_.append(new SettingsSectionListModel(this));
  if (L10n* host = L10n::instance()) connect(host, &L10n::languageChanged, this, &SettingsController::rebuild);
  if (AppearanceController* appearance = AppearanceController::instance())
    connect(appearance, &AppearanceController::themeChanged, this, &SettingsController::rebuild);
  if (LocaleController* locale = LocaleController::instance())
    connect(locale, &LocaleController::selectedChanged, this, &SettingsController::rebuild);
}

SettingsController::~SettingsController() = default;

void SettingsController::setSession(SessionController* session) {
  if (session_ == session) return;
  // Without this, changes of the former session would still reach sessionUpdated().
  disconnect(sessionLink_);
  session_ = session;
  if (session_) sessionLink_ = connect(session_, &SessionController::changed, this, &SettingsController::sessionUpdated);
  emit sessionChanged();
  sessionUpdated();
}

void SettingsController::setConversations(ConversationListController* conversations) {
  if (conversations_ == conversations) return;
  for (const QMetaObject::Connection& link : std::as_const(chatLinks_)) disconnect(link);
  conversations_ = conversations;
  // For null, follow() returns no links, so chatLinks_ never keeps connections to the former list.
  chatLinks_ = settings_chat::follow(conversations, this, [this] { rebuild(); });
  emit conversationsChanged();
  rebuild();
}

void SettingsController::setChatGuest(bool guest) {
  if (chatGuest_ == guest) return;
  chatGuest_ = guest;
  emit chatGuestChanged();
  rebuild();
}

void SettingsController::setDrafts(SettingsDrafts* drafts) {
  if (drafts_ == drafts) return;
  drafts_ = drafts;
  emit draftsChanged();
  claimDrafts();
}

void SettingsController::claimDrafts() {
  if (!drafts_ || leaving_ || !signedIn() || !session_->user()) return;
  // The claim joins the user id and the session generation, such as "u1#3" for user u1 in
  // generation 3, so the same user in another generation makes a different claim.
  drafts_->claim(session_->user()->id() + u'#' + QString::number(session_->generation()));
}

void SettingsController::setAsked(const QString& key) {
  if (asked_ == key) return;
  asked_ = key;
  // The asked section moves the selection only until choose() has accepted a key. An unknown key
  // leaves selected_ as it was, though selectedChanged is still emitted.
  if (!selectedSet_) {
    if (const auto section = settings_rules::sectionFromKey(key)) selected_ = *section;
    emit selectedChanged();
  }
  emit askedChanged();
}

bool SettingsController::signedIn() const {
  return session_ && session_->status() == SessionController::Status::signedIn;
}

bool SettingsController::headerGuest() const { return signedIn() && session_->isGuest(); }

QString SettingsController::headerName() const {
  const AppLocalizations& l10n = AppLocalizations::of();
  if (headerGuest()) return l10n.planGuest();
  return displayNameOf(l10n, session_ ? session_->user() : std::nullopt);
}

QString SettingsController::headerLine() const {
  const AppLocalizations& l10n = AppLocalizations::of();
  if (headerGuest()) return l10n.planLine(planLabel(l10n, currentPlan(session_, settings_chat::usage(conversations_))));
  return session_ && session_->user() ? session_->user()->email() : QString();
}

QString SettingsController::headerInitial() const {
  return session_ && session_->user() ? session_->user()->initial() : QStringLiteral("?");
}

QList<QObject*> SettingsController::cards() const {
  QList<QObject*> out;
  for (SettingsSectionListModel* card : cards_) out << card;
  return out;
}

QStringList SettingsController::rowKeys() const {
  QStringList keys;
  for (const SettingsSectionListModel* card : cards_)
    for (const SettingsSectionRow& row : card->records()) keys << row.key;
  return keys;
}

void SettingsController::start() {
  sessionUpdated();
  settings_chat::refreshUsage(conversations_);
  if (signedIn()) (void)session_->refreshUser();
}

void SettingsController::choose(const QString& key) {
  const auto section = settings_rules::sectionFromKey(key);
  if (!section) return;
  // Set even when that section is already selected, so that a later setAsked() can no longer move
  // the selection.
  selectedSet_ = true;
  if (selected_ == *section) return;
  selected_ = *section;
  emit selectedChanged();
}

QString SettingsController::takeInitialPage() {
  // The flag is set only when a known key is handed out, so a call made before asked_ holds one
  // does not use up the single answer.
  if (initialTaken_ || !settings_rules::sectionFromKey(asked_)) return {};
  initialTaken_ = true;
  return asked_;
}

QString SettingsController::title(const QString& key) const {
  const auto section = settings_rules::sectionFromKey(key);
  return section ? settings_rules::sectionTitle(AppLocalizations::of(), *section) : QString();
}

void SettingsController::openSitePage(const QString& path) {
  QPointer<SettingsController> self(this);
  // The lambda captures nothing and takes its values as parameters: a coroutine keeps its
  // parameters in its own frame, while captures would die with the temporary lambda at the first
  // suspension. The QPointer lets the notice be dropped when the controller is gone by the time
  // the page call returns.
  [](QString page, QPointer<SettingsController> self) -> QCoro::Task<> {
    QCoro::Task<bool> opening = tavro::openSitePage(page);
    const bool opened = co_await std::move(opening);
    if (!opened && self) NoticeController::instance()->inform(AppLocalizations::of().linkOpenFailed(sitePageAddress(page).toString()));
  }(path, self);
}

void SettingsController::leaveIfSessionChanged() {
  if (leaving_) return;
  // If the first signed-in check records generation 4, later checks with 4 return here, and
  // generation 5 goes on to leave. Not being signed in, which includes having no session, leaves
  // even when no generation was recorded.
  if (signedIn()) {
    if (!generation_) generation_ = session_->generation();
    if (*generation_ == session_->generation()) return;
  }
  // Set before the timer is posted, so that further session changes cannot request leaving twice
  // or claim the drafts again after they are cleared.
  leaving_ = true;
  // What was typed for that session goes with it.
  if (drafts_) drafts_->clear();
  // After the current frame, and only while the window is still there.
  QTimer::singleShot(0, this, [this] { emit leaveRequested(); });
}

void SettingsController::sessionUpdated() {
  leaveIfSessionChanged();
  claimDrafts();
  // Emitted here as well because rebuild() returns early, without the signal, while no
  // translations are loaded.
  emit headerChanged();
  rebuild();
}

void SettingsController::rebuild() {
  if (!L10n::instance() || !L10n::instance()->l10n()) return;
  const AppLocalizations& l10n = AppLocalizations::of();
  // Two separate guest rules: the chat state's flag, which counts only while there is a
  // conversation list, hides connectors, and the account's own flag hides messaging.
  const bool chatGuest = conversations_ && chatGuest_;
  const bool accountGuest = headerGuest();
  const std::optional<AiFeatures> features = settings_chat::features(conversations_);
  const std::optional<Usage> usage = settings_chat::usage(conversations_);
  const Plan plan = currentPlan(session_, usage);
  const QString language = L10n::instance()->language();

  // Connectors and messaging also stay hidden until the features are loaded. A section without a
  // case here is shown wherever the layout lists it.
  auto shown = [&](Section s) {
    switch (s) {
      case Section::connectors: return !chatGuest && features && features->connectors().available();
      case Section::messaging: return !accountGuest && features && !features->messaging().isEmpty();
      default: return true;
    }
  };
  auto value = [&](Section s) -> QString {
    switch (s) {
      case Section::appearance:
        return AppearanceController::instance() ? themeLabel(l10n, AppearanceController::instance()->theme()) : QString();
      case Section::language:
        return LocaleController::instance() ? languageSettingLabel(l10n, *LocaleController::instance()) : QString();
      // The cast cuts the fraction and does not round: 42.9 would be passed on as 42.
      case Section::usage: return usage ? formatPercent(int(usage->window().percent()), language) : QString();
      case Section::billing: return planLabel(l10n, plan);
      case Section::organization: return plan.isOrganization() ? planLabel(l10n, plan) : QString();
      default: return {};
    }
  };
  // cards_ was filled from this same layout, so the index fits both. A card whose rows are all
  // hidden, as messaging can be, gets an empty list and keeps its place.
  for (qsizetype i = 0; i < settingsCardLayout().size(); ++i) {
    QList<SettingsSectionRow> rows;
    for (Section s : settingsCardLayout().at(i))
      if (shown(s))
        rows.append({.section = int(s),
                     .key = settings_rules::sectionKey(s),
                     .icon = settings_rules::sectionIcon(s),
                     .title = settings_rules::sectionTitle(l10n, s),
                     .value = value(s)});
    cards_.at(i)->assign(rows);
  }
  // The header's getters store nothing and read the session, usage and translations afresh, so
  // bindings must be told to read them again.
  emit headerChanged();
}

}  // namespace tavro

#include "moc_settings_controller.cpp"
