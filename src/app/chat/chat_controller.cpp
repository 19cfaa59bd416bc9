#include "chat/chat_controller.h"

#include "api/message_stream.h"
#include "l10n/l10n.h"
#include "models/enum_keys.h"
#include "server_preview/server_preview_controller.h"
#include "device_actions/device_controller.h"
#include "main/preferences.h"
#include "workspace_views/workspace_controller.h"

namespace tavro {

static_assert(int(ChatController::Tier::quick) == int(TavroTier::quick) &&
              int(ChatController::Tier::standard) == int(TavroTier::standard) &&
              int(ChatController::Tier::complex) == int(TavroTier::complex));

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
      workspace_(new WorkspaceController(preferences, this)),
      device_(device),
      serverPreview_(new ServerPreviewController(api, this)),
      messages_(new MessageListModel(this)),
      recentList_(new ConversationListModel(this)),
      starredList_(new ConversationListModel(this)),
      filteredList_(new ConversationListModel(this)),
      searchList_(new ConversationListModel(this)),
      isGuest_(guest),
      tier_(initialTier(guest, preferences)) {
  publications_ = makePublications(api);
  if (!device_) {
    device_ = new DeviceController(preferences, PlatformKind::desktop, this);
    ownsDevice_ = true;
  }
  notifyTimer_.setSingleShot(true);
  notifyTimer_.setInterval(kNotifyInterval);
  connect(&notifyTimer_, &QTimer::timeout, this, &ChatController::notify);
  connect(workspace_, &WorkspaceController::changed, this, &ChatController::notify);
  connect(device_, &DeviceController::changed, this, &ChatController::notify);
  connect(attachments_, &ComposerAttachments::changed, this, &ChatController::notify);
  // The notice's texts are rendered when read: a new language shows them anew.
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, [this] {
      if (notice_.shown()) emit noticeChanged();
    });
  shown_ = shownNow();
}

ChatController::~ChatController() { dispose(); }

QCoro::Task<> ChatController::init() {
  QPointer<ChatController> self(this);
  // Started together, awaited in turn.
  QCoro::Task<> list = loadConversations();
  QCoro::Task<> usage = refreshUsage();
  QCoro::Task<> features = loadFeatures();
  co_await std::move(list);
  co_await std::move(usage);
  co_await std::move(features);
  if (!self || disposed_) co_return;
  maybeLoadProjects();
}

void ChatController::syncAccount(bool guest) {
  if (guest == isGuest_) return;
  isGuest_ = guest;
  QTimer::singleShot(0, this, [this] {
    if (disposed_) return;
    if (!isGuest_ && notice_.hasAction()) clearNotice();
    if (isGuest_) attachments_->clear();
    guestFullNoticeShown_ = false;
    guestIpBlocked_ = false;
    guestIpResetsAt_.reset();
    fullGuestConversations_.clear();
    notify();
    // Not awaited: each load reports to the state itself.
    refreshUsage();
    loadConversations(true);
    loadFeatures();
  });
}

void ChatController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  notifyTimer_.stop();
  cancelSearchTimer();
  if (stream_) {
    disconnect(stream_, nullptr, this, nullptr);
    stream_->cancel();
    stream_->deleteLater();
    stream_ = nullptr;
  }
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
  notifyTimer_.stop();
  if (disposed_) return;
  syncMessageModel();
  const Shown now = shownNow();
  const Shown before = std::exchange(shown_, now);
  // The sidebar's lists follow row by row, only when their source changed.
  if (now.conversations != before.conversations) {
    recentList_->assign(recentConversations());
    starredList_->assign(starredConversations());
  }
  if (now.filtered != before.filtered) filteredList_->assign(now.filtered.value_or(QList<Conversation>()));
  if (now.searchResults != before.searchResults) searchList_->assign(now.searchResults.value_or(QList<Conversation>()));
  if (now.guest != before.guest) emit guestChanged();
  if (now.currentId != before.currentId) emit currentIdChanged();
  if (now.composerText != before.composerText) emit composerTextChanged();
  if (now.replyInProgress != before.replyInProgress) emit replyInProgressChanged();
  if (now.editing != before.editing) emit editingChanged();
  if (now.noticeSerial != before.noticeSerial) emit noticeChanged();
  if (now.tier != before.tier) emit tierChanged();
  if (now.research != before.research) emit researchChanged();
  if (now.guestBlock != before.guestBlock || now.questionsLeft != before.questionsLeft ||
      now.conversationFull != before.conversationFull)
    emit guestLimitsChanged();
  if (now.inputTooLong != before.inputTooLong) emit inputTooLongChanged();
  if (now.memoryRevision != before.memoryRevision) emit memoryRevisionChanged();
  if (now.automationsRevision != before.automationsRevision) emit automationsRevisionChanged();
  if (now.searchFocus != before.searchFocus) emit searchFocusChanged();
  if (now.composerFocus != before.composerFocus) emit composerFocusChanged();
  if (now.conversations != before.conversations || now.currentTitle != before.currentTitle ||
      now.loadingConversations != before.loadingConversations || now.loadingMessages != before.loadingMessages ||
      now.projectFilter != before.projectFilter || now.filtered != before.filtered ||
      now.loadingFiltered != before.loadingFiltered)
    emit conversationsChanged();
  if (now.searchQuery != before.searchQuery || now.searching != before.searching ||
      now.searchResults != before.searchResults)
    emit searchChanged();
  emit changed();
}

void ChatController::scheduleNotify() {
  // Not restarted by later text: a steady stream notifies every 40 ms.
  if (!notifyTimer_.isActive()) notifyTimer_.start();
}

ChatController::Shown ChatController::shownNow() const {
  return {.guest = isGuest_,
          .currentId = currentIdText(),
          .composerText = composerText_,
          .replyInProgress = replyInProgress(),
          .editing = isEditing(),
          .noticeSerial = noticeSerial_,
          .tier = tier_,
          .research = research(),
          .guestBlock = currentGuestBlock(),
          .questionsLeft = guestQuestionsLeftValue(),
          .conversationFull = guestConversationFull(),
          .inputTooLong = inputTooLong(),
          .memoryRevision = memoryRevision_,
          .automationsRevision = automationsRevision_,
          .searchFocus = searchFocus_,
          .composerFocus = composerFocus_,
          .conversations = conversations_,
          .currentTitle = currentTitle(),
          .loadingConversations = loadingConversations_,
          .loadingMessages = loadingMessages_,
          .projectFilter = projectFilterText(),
          .filtered = filteredConversations_,
          .loadingFiltered = loadingFiltered_,
          .searchQuery = searchQuery_,
          .searching = searching_,
          .searchResults = searchResults_};
}

void ChatController::syncMessageModel() {
  const QString key = currentIdText();
  const QString shownKey = messages_->conversationKey();
  if (shownKey == key) {
    messages_->assign(openMessages());
  } else if (shownKey.isEmpty() && !cache_.contains(draftKey) && streamConversationKey_ == currentId_) {
    // The draft became this conversation: the same rows under its new id.
    messages_->follow(key, openMessages());
  } else {
    messages_->resetFor(key, openMessages());
  }
}

const QList<ChatMessage>& ChatController::messagesOf(const QString& conversationKey) const {
  static const QList<ChatMessage> none;
  const auto it = cache_.constFind(conversationKey);
  return it == cache_.cend() ? none : *it;
}

std::optional<ChatMessage> ChatController::messageByKey(const QString& localKey) const {
  for (const QString& key : cacheOrder_)
    for (const ChatMessage& message : cache_.value(key))
      if (message.localKey() == localKey) return message;
  return std::nullopt;
}

std::optional<ChatMessage> ChatController::find(const std::optional<QString>& localKey) const {
  if (!localKey || !streamConversationKey_) return std::nullopt;
  for (const ChatMessage& message : messagesOf(*streamConversationKey_))
    if (message.localKey() == *localKey) return message;
  return std::nullopt;
}

QList<ChatMessage>& ChatController::cacheList(const QString& conversationKey) {
  if (!cache_.contains(conversationKey)) cacheOrder_.append(conversationKey);
  return cache_[conversationKey];
}

void ChatController::setCache(const QString& conversationKey, QList<ChatMessage> messages) {
  cacheList(conversationKey) = std::move(messages);
}

std::optional<QList<ChatMessage>> ChatController::takeCache(const QString& conversationKey) {
  const auto it = cache_.find(conversationKey);
  if (it == cache_.end()) return std::nullopt;
  QList<ChatMessage> taken = std::move(*it);
  cache_.erase(it);
  cacheOrder_.removeOne(conversationKey);
  return taken;
}

void ChatController::setNotice(ChatNotice notice) {
  if (!notice.shown() && !notice_.shown()) return;
  notice_ = std::move(notice);
  ++noticeSerial_;
}

void ChatController::setComposerText(const QString& text) {
  if (text == composerText_) return;
  composerText_ = text;
  notify();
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
