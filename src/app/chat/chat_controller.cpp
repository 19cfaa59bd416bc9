#include "chat/chat_controller.h"

#include <QScopedValueRollback>

#include "api/message_stream.h"
#include "l10n/l10n.h"
#include "models/enum_keys.h"
#include "server_preview/server_preview_controller.h"
#include "device_actions/device_controller.h"
#include "services/preferences.h"
#include "workspace_views/workspace_controller.h"

namespace tavro {

const QString ChatController::draftKey = QStringLiteral("__brouillon__");
const QString ChatController::tierPreference = QStringLiteral("tavro.tier");

namespace {

TavroTier initialTier(bool guest, const Preferences& preferences) {
  if (guest) return TavroTier::quick;
  const std::optional<QString> stored = preferences.getString(ChatController::tierPreference);
  if (!stored) return TavroTier::standard;
  return fromKey<TavroTier>(*stored).value_or(TavroTier::standard);
}

}  // namespace

ChatController::ChatController(ApiClient& api, DeviceController* device, bool guest, Preferences& preferences,
                               QObject* parent)
    : QObject(parent),
      api_(api),
      preferences_(preferences),
      attachments_(new ComposerAttachments(api, this)),
      composer_(new ComposerState(attachments_, initialTier(guest, preferences), this)),
      workspace_(new WorkspaceController(preferences, this)),
      device_(device),
      serverPreview_(new ServerPreviewController(api, this)),
      messages_(new MessageListModel(this)),
      replies_(new ReplySessionController(*this)),
      list_(new ConversationListController(api, [this] { return isGuest_; }, this)),
      guestLimits_(
          new GuestLimitsController({.guest = [this] { return isGuest_; },
                                     .usage = [this]() -> const std::optional<Usage>& { return list_->usage(); },
                                     .currentId = [this] { return opened_.id; },
                                     .messageCount = [this](const QString& key) { return messagesOf(key).size(); }},
                                    this)),
      links_(new WorkspaceLinks(*this)),
      opener_(new ConversationOpener(*this, opened_)),
      notices_({.guest = [this] { return isGuest_; }, .currentId = [this] { return opened_.id; }}, *list_,
               *guestLimits_),
      isGuest_(guest) {
  publications_ = makePublications(api);
  if (!device_) {
    device_ = new DeviceController(preferences, PlatformKind::desktop, this);
    ownsDevice_ = true;
  }
  connect(workspace_, &WorkspaceController::changed, this, &ChatController::notify);
  connect(device_, &DeviceController::changed, this, &ChatController::notify);
  connect(attachments_, &ComposerAttachments::changed, this, &ChatController::notify);
  connect(replies_, &ReplySessionController::replyInProgressChanged, this, &ChatController::replyInProgressChanged);
  connect(list_, &ConversationListController::listChanged, this, &ChatController::onListChanged);
  connect(list_, &ConversationListController::usageChanged, this, &ChatController::onUsageChanged);
  connect(list_, &ConversationListController::featuresLoadEnded, this, &ChatController::onFeaturesLoaded);
  // The composer's rules read the account, usage and features; `notify` rechecks them.
  composer_->setRules({.tierAllowed = [this](TavroTier tier) { return guestLimits_->isTierAllowed(tier); },
                       .researchAllowed = [this] { return !isGuest_ && list_->features() && list_->features()->research(); },
                       .textLimit = [this]() -> std::optional<qint64> {
                         if (!isGuest_) return std::nullopt;
                         return guestLimits_->messageCharacterLimit();
                       }});
  connect(composer_, &ComposerState::editingChanged, this, &ChatController::editingChanged);
  // The notice's texts are rendered when read: a new language shows them anew.
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, [this] {
      if (notices_.notice().shown()) emit noticeChanged();
    });
  guestLimits_->sync();
  shown_ = shownNow();
}

ChatController::~ChatController() { dispose(); }

QCoro::Task<> ChatController::init() {
  QPointer<ChatController> self(this);
  // Started together, awaited in turn.
  QCoro::Task<> list = list_->loadConversations();
  QCoro::Task<> usage = list_->refreshUsage();
  QCoro::Task<> features = list_->loadFeatures();
  co_await std::move(list);
  co_await std::move(usage);
  co_await std::move(features);
  if (!self || disposed_) co_return;
  list_->maybeLoadProjects();
}

void ChatController::syncAccount(bool guest) {
  if (guest == isGuest_) return;
  isGuest_ = guest;
  QTimer::singleShot(0, this, [this] {
    if (disposed_) return;
    if (!isGuest_ && notices_.notice().hasAction()) notices_.clear();
    if (isGuest_) attachments_->clear();
    notices_.forgetGuestFull();
    guestLimits_->reset();
    notify();
    // Not awaited: each load reports to the state itself.
    list_->refreshUsage();
    list_->loadConversations(true);
    list_->loadFeatures();
  });
}

void ChatController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  list_->dispose();
  replies_->dispose();
  attachments_->dispose();
  publications_->dispose();
  disconnect(workspace_, nullptr, this, nullptr);
  workspace_->dispose();
  if (device_) {
    disconnect(device_, nullptr, this, nullptr);
    device_->endSession();
  }
  serverPreview_->dispose();
  if (ownsDevice_ && device_) device_->dispose();
}

void ChatController::notify() {
  if (disposed_) return;
  syncMessageModel();
  {
    // The list and the limits publish what this change did to them first.
    const QScopedValueRollback<bool> inside(notifying_, true);
    list_->sync();
    guestLimits_->sync();
  }
  composer_->recheck();
  const Shown now = shownNow();
  const Shown before = std::exchange(shown_, now);
  if (now.guest != before.guest) emit guestChanged();
  if (now.currentId != before.currentId) emit currentIdChanged();
  replies_->announce();
  if (now.noticeSerial != before.noticeSerial) emit noticeChanged();
  if (now.memoryRevision != before.memoryRevision) emit memoryRevisionChanged();
  if (now.automationsRevision != before.automationsRevision) emit automationsRevisionChanged();
  if (now.searchFocus != before.searchFocus) emit searchFocusChanged();
  if (now.composerFocus != before.composerFocus) emit composerFocusChanged();
  if (now.current != before.current || now.currentTitle != before.currentTitle ||
      now.loadingMessages != before.loadingMessages || now.draftProject != before.draftProject)
    emit conversationsChanged();
}

void ChatController::onListChanged() {
  if (notifying_ || disposed_) return;
  // The open conversation's record and title follow the list without a notification of the whole state.
  const std::optional<Conversation> record = current();
  const QString title = currentTitle();
  if (record == shown_.current && title == shown_.currentTitle) return;
  shown_.current = record;
  shown_.currentTitle = title;
  emit conversationsChanged();
}

void ChatController::onUsageChanged() {
  if (disposed_) return;
  composer_->ensureTierAllowed();
  notices_.maybeGuestFull();
  guestLimits_->sync();
  // Only what the chat state itself shows (the tier, the notice) makes it notify.
  if (!notifying_ && shownNow() != shown_) notify();
}

ChatController::Shown ChatController::shownNow() const {
  return {.guest = isGuest_,
          .currentId = currentIdText(),
          .noticeSerial = notices_.serial(),
          .memoryRevision = memoryRevision_,
          .automationsRevision = automationsRevision_,
          .searchFocus = searchFocus_,
          .composerFocus = composerFocus_,
          .current = current(),
          .currentTitle = currentTitle(),
          .loadingMessages = opened_.loading,
          .draftProject = opened_.draftProjectId};
}

void ChatController::syncMessageModel() {
  const QString key = currentIdText();
  const QString shownKey = messages_->conversationKey();
  if (shownKey == key) {
    messages_->assign(openMessages());
  } else if (shownKey.isEmpty() && !cache_.contains(draftKey) && replies_->conversationKey() == opened_.id) {
    // The draft became this conversation: the same rows under its new id.
    messages_->follow(key, openMessages());
  } else {
    messages_->resetFor(key, openMessages());
  }
}

std::optional<Conversation> ChatController::current() const {
  if (!opened_.id) return std::nullopt;
  return list_->byId(*opened_.id);
}

QString ChatController::currentTitle() const {
  if (opened_.id)
    for (const Conversation& c : list_->records())
      if (c.id() == *opened_.id) return c.title();
  return Conversation().title();
}

std::optional<QString> ChatController::currentProjectId() const {
  if (!opened_.id) return opened_.draftProjectId;
  const std::optional<Conversation> record = current();
  return record ? record->projectId() : std::nullopt;
}

void ChatController::requestComposerFocus() {
  ++composerFocus_;
  notify();
}

void ChatController::requestSearchFocus() {
  ++searchFocus_;
  notify();
}

}  // namespace tavro
