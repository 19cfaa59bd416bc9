/*
 * Builds the parts of one chat session, joins them through shared references and small callbacks,
 * and turns their changes into property signals. The parts work on the same open-conversation
 * record and message cache, so a callback reads the current state when it runs, not a copy from
 * construction. Most changes end in notify, which refreshes the message rows, lets the list and
 * limits settle, then compares a snapshot with the previous one and emits what differs. List and
 * usage changes take shorter paths that avoid a full pass when nothing shown here moved. After
 * dispose has set its flag, late timers, loads and notifications stop early.
 */
#include "chat/chat_controller.h"

#include <QScopedValueRollback>

#include "api/message_stream.h"
#include "l10n/l10n.h"
#include "models/enum_keys.h"
#include "server_preview/server_preview_controller.h"
#include "device/device_controller.h"
#include "util/preferences.h"
#include "workspace/workspace_controller.h"

namespace tavro {

// The key setTier writes and initialTier reads; changing it makes tiers already stored unreadable.
const QString ChatController::tierPreference = QStringLiteral("tavro.tier");

namespace {

// A guest starts on quick without the preference being read, so a tier stored by a signed-in
// account does not carry over. A missing key and a stored word that fromKey does not know both
// give standard.
TavroTier initialTier(bool guest, const Preferences& preferences) {
  if (guest) return TavroTier::quick;
  const std::optional<QString> stored = preferences.getString(ChatController::tierPreference);
  if (!stored) return TavroTier::standard;
  return fromKey<TavroTier>(*stored).value_or(TavroTier::standard);
}

}  // namespace

// Members are initialised in the order the header declares them, not the order written here. The
// notices dereference the list and the guest limits, so both must stay declared before them;
// likewise the attachments before the composer.
ChatController::ChatController(ApiClient& api, DeviceController* device, bool guest, Preferences& preferences,
                               QObject* parent)
    : QObject(parent),
      api_(api),
      preferences_(preferences),
      opened_({.guest = guest}),
      attachments_(new ComposerAttachments(api, this)),
      composer_(new ComposerState(attachments_, initialTier(guest, preferences), this)),
      workspace_(new WorkspaceController(preferences, this)),
      device_(device),
      serverPreview_(new ServerPreviewController(api, this)),
      messages_(new MessageListModel(this)),
      list_(new ConversationListController(api, [this] { return opened_.guest; }, this)),
      guestLimits_(
          new GuestLimitsController({.guest = [this] { return opened_.guest; },
                                     .usage = [this]() -> const std::optional<Usage>& { return list_->usage(); },
                                     .currentId = [this] { return opened_.id; },
                                     .messageCount = [this](const QString& key) { return messagesOf(key).size(); }},
                                    this)),
      notices_({.guest = [this] { return opened_.guest; }, .currentId = [this] { return opened_.id; }}, *list_,
               *guestLimits_) {
  // Made ahead of the opener, which dereferences publications_ below.
  publications_ = makePublications(api);
  // Ownership is recorded because dispose ends the session on either kind of device controller but
  // disposes only one made here.
  if (!device_) {
    device_ = new DeviceController(preferences, PlatformKind::desktop, this);
    ownsDevice_ = true;
  }
  replies_ = new ReplySessionController({.api = api,
                                         .composer = *composer_,
                                         .attachments = *attachments_,
                                         .cache = cache_,
                                         .notices = notices_,
                                         .conversations = *list_,
                                         .workspace = *workspace_,
                                         .device = device_,
                                         .messages = *messages_,
                                         .open = opened_,
                                         .folderOf = [this](const ChatMessage& message) {
                                           // links_ is still null when this callback is handed
                                           // over, since the links need the reply session's tools
                                           // first. It is read at call time, so the callback must
                                           // not run before the next statement has finished.
                                           return links_->workspaceFolderOf(message);
                                         }},
                                        this);
  links_ = new WorkspaceLinks({.workspace = *workspace_,
                               .conversations = *list_,
                               .cache = cache_,
                               .open = opened_,
                               .relay = replies_->tools()},
                              this);
  // Comes last of the parts because it dereferences the reply session and the publications.
  opener_ = new ConversationOpener({.api = api,
                                    .conversations = *list_,
                                    .cache = cache_,
                                    .composer = *composer_,
                                    .workspace = *workspace_,
                                    .notices = notices_,
                                    .replies = *replies_,
                                    .publications = *publications_,
                                    .open = opened_},
                                   this);
  connect(replies_, &ReplySessionController::changed, this, &ChatController::notify);
  connect(replies_, &ReplySessionController::creationReady, this, &ChatController::creationReady);
  connect(links_, &WorkspaceLinks::changed, this, &ChatController::notify);
  connect(opener_, &ConversationOpener::changed, this, &ChatController::notify);
  connect(workspace_, &WorkspaceController::changed, this, &ChatController::notify);
  connect(device_, &DeviceController::changed, this, &ChatController::notify);
  connect(attachments_, &ComposerAttachments::changed, this, &ChatController::notify);
  connect(replies_, &ReplySessionController::replyInProgressChanged, this, &ChatController::replyInProgressChanged);
  // The list gets its own handlers instead of notify, because notify itself calls the list's sync
  // and would otherwise be entered again from inside.
  connect(list_, &ConversationListController::listChanged, this, &ChatController::onListChanged);
  connect(list_, &ConversationListController::usageChanged, this, &ChatController::onUsageChanged);
  connect(list_, &ConversationListController::featuresLoadEnded, this, &ChatController::onFeaturesLoaded);
  // The composer's rules read the account, usage and features; `notify` rechecks them.
  composer_->setRules({.tierAllowed = [this](TavroTier tier) { return guestLimits_->isTierAllowed(tier); },
                       .researchAllowed = [this] { return !opened_.guest && list_->features() && list_->features()->research(); },
                       .textLimit = [this]() -> std::optional<qint64> {
                         if (!opened_.guest) return std::nullopt;
                         return guestLimits_->messageCharacterLimit();
                       }});
  connect(composer_, &ComposerState::editingChanged, this, &ChatController::editingChanged);
  // The notice's texts are rendered when read: a new language shows them anew.
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, [this] {
      if (notices_.notice().shown()) emit noticeChanged();
    });
  // The first snapshot is taken after the limits have settled, so the first notify reports changes
  // since construction. Against a default snapshot, a session that began as a guest would announce
  // guestChanged with nothing changed.
  guestLimits_->sync();
  shown_ = shownNow();
}

// Disposing here, while opened_ and cache_ still exist, matters because parts hold references to
// them and, as child objects, are deleted later by the QObject destructor. A second dispose does
// nothing.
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
  // The controller may be gone after the awaits, so the pointer is tested before the member is
  // read.
  if (!self || disposed_) co_return;
  list_->maybeLoadProjects();
}

// The guest flag changes at once, so the callbacks see it immediately; the clean-up waits for the
// next turn of the event loop. Two quick switches queue two runs, and both read the flag as it
// then stands: guest, signed in, guest again runs the guest branch twice.
void ChatController::syncAccount(bool guest) {
  if (guest == opened_.guest) return;
  opened_.guest = guest;
  QTimer::singleShot(0, this, [this] {
    if (disposed_) return;
    if (!opened_.guest && notices_.notice().hasAction()) notices_.clear();
    if (opened_.guest) attachments_->clear();
    notices_.forgetGuestFull();
    guestLimits_->reset();
    notify();
    // Not awaited: each load reports to the state itself.
    list_->refreshUsage();
    // Silent, so the reload shows no loading state and a failure sets no list error.
    list_->loadConversations(true);
    list_->loadFeatures();
  });
}

void ChatController::dispose() {
  if (disposed_) return;
  // Set before the parts are disposed, so a change they signal on the way down finds notify
  // already closed.
  disposed_ = true;
  opener_->dispose();
  links_->dispose();
  list_->dispose();
  replies_->dispose();
  attachments_->dispose();
  publications_->dispose();
  disconnect(workspace_, nullptr, this, nullptr);
  workspace_->dispose();
  // The device controller may be shared and outlive this object, or may already be deleted, in
  // which case the QPointer is null. Its signals are cut off before the session ends, so that
  // ending does not come back here.
  if (device_) {
    disconnect(device_, nullptr, this, nullptr);
    device_->endSession();
  }
  serverPreview_->dispose();
  if (ownsDevice_ && device_) device_->dispose();
}

// The order matters: rows first, then the list and limits, then the composer's rules, and the
// snapshot after all of them so it includes what they changed.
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
  // The snapshot is replaced before the first signal. If a slot calls notify again, it compares
  // with the new values: a focus counter going from 2 to 3 is already 3 on both sides, so it is
  // not announced twice.
  const Shown before = std::exchange(shown_, now);
  if (now.guest != before.guest) emit guestChanged();
  if (now.currentId != before.currentId) emit currentIdChanged();
  replies_->announce();
  if (now.noticeSerial != before.noticeSerial) emit noticeChanged();
  if (now.searchFocus != before.searchFocus) emit searchFocusChanged();
  if (now.composerFocus != before.composerFocus) emit composerFocusChanged();
  if (now.current != before.current || now.currentTitle != before.currentTitle ||
      now.loadingMessages != before.loadingMessages || now.draftProject != before.draftProject)
    emit openConversationChanged();
}

void ChatController::onListChanged() {
  // Inside notify nothing is lost by returning, because the snapshot taken afterwards picks up the
  // record and title.
  if (notifying_ || disposed_) return;
  // The open conversation's record and title follow the list without a notification of the whole state.
  const std::optional<Conversation> record = current();
  const QString title = currentTitle();
  if (record == shown_.current && title == shown_.currentTitle) return;
  // Stored before emitting, so the next notify does not announce the same record and title again.
  shown_.current = record;
  shown_.currentTitle = title;
  emit openConversationChanged();
}

// The tier and notice are corrected even when this arrives during notify, whose later snapshot
// then includes them. Outside it, a full pass runs only if the snapshot differs.
void ChatController::onUsageChanged() {
  if (disposed_) return;
  composer_->ensureTierAllowed();
  notices_.maybeGuestFull();
  guestLimits_->sync();
  // Only what the chat state itself shows (the tier, the notice) makes it notify.
  if (!notifying_ && shownNow() != shown_) notify();
}

ChatController::Shown ChatController::shownNow() const {
  // The notice is represented by its serial, so replacing one can be noticed without comparing
  // texts.
  return {.guest = opened_.guest,
          .currentId = currentIdText(),
          .noticeSerial = notices_.serial(),
          .searchFocus = searchFocus_,
          .composerFocus = composerFocus_,
          .current = current(),
          .currentTitle = currentTitle(),
          .loadingMessages = opened_.loading,
          .draftProject = opened_.draftProjectId};
}

// Chooses between updating the rows, renaming their conversation and starting afresh. An empty
// model key stands for the draft. Opening an existing conversation from an unused draft can also
// find no cached draft, so the reply session's key must match the open id before the rows are
// carried over.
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

// The draft, and an id the list does not hold, both get the title of a default-constructed
// Conversation.
QString ChatController::currentTitle() const {
  if (opened_.id)
    for (const Conversation& c : list_->records())
      if (c.id() == *opened_.id) return c.title();
  return Conversation().title();
}

// The draft carries its own project. An open conversation whose record is unknown gives none, and
// does not fall back to the draft's.
std::optional<QString> ChatController::currentProjectId() const {
  if (!opened_.id) return opened_.draftProjectId;
  const std::optional<Conversation> record = current();
  return record ? record->projectId() : std::nullopt;
}

void ChatController::requestComposerFocus() {
  // A counter makes every request a new value, so asking twice in a row is still announced twice.
  ++composerFocus_;
  notify();
}

void ChatController::requestSearchFocus() {
  ++searchFocus_;
  notify();
}

void ChatController::startEditing(const ChatMessage& message) {
  if (!replies_->canEdit(message)) return;
  composer_->startEditing(message, message.content());
  notices_.clear();
  notify();
}

void ChatController::cancelEditing() {
  if (!composer_->isEditing()) return;
  composer_->endEditing();
  notify();
}

void ChatController::dismissNotice() {
  notices_.clear();
  replies_->forgetRefusedRetry();
  notify();
}

bool ChatController::setTier(TavroTier tier) {
  if (!composer_->setTier(tier)) return false;
  // Stored after the composer has accepted the tier, so a refused one is never remembered. A
  // guest's choice is not stored, which keeps the signed-in preference intact.
  if (!opened_.guest) preferences_.setString(tierPreference, keyOf(tier));
  return true;
}

void ChatController::onFeaturesLoaded() {
  const std::optional<AiFeatures>& features = list_->features();
  // Without features the attachments keep the policy they had, while the device controller is
  // still given the empty value.
  if (features) attachments_->setPolicy(AttachmentPolicy::fromFeatures(*features));
  if (device_) device_->setFeatures(features, opened_.guest);
  notify();
}

// What the chat state lends its publications.
PublicationsController* ChatController::makePublications(ApiClient& api) {
  PublicationsController::Inputs inputs{
      .openId = [this] { return currentIdText(); },
      .conversationWith =
          [this](const std::optional<QString>& serverMessageId, const std::optional<QString>& localKey) {
            return cache_.holderOf(serverMessageId, localKey, draftKey);
          },
      .messageByKey = [this](const QString& localKey) { return messageByKey(localKey); },
      .showFeedback =
          [this](const QString& localKey, const std::optional<QString>& feedback) {
            // An absent feedback needs the explicit clear flag, since leaving the field out of the
            // change would not express a removal.
            cache_.patch(localKey, [&](const ChatMessage& m) {
              return feedback ? m.copyWith({.feedback = *feedback}) : m.copyWith({.clearFeedback = true});
            });
            notify();
          },
      .guest = [this] { return opened_.guest; },
      .features = [this] { return list_->features(); },
      .attach =
          [this](const Attachment& attachment) {
            // An edit in progress ends before the attachment is tried, and stays ended if it is
            // then rejected. The composer takes the focus only on success.
            if (composer_->isEditing()) {
              composer_->endEditing();
              notify();
            }
            std::optional<AttachmentRejection> rejection = attachments_->attachUploaded(attachment);
            if (!rejection) requestComposerFocus();
            return rejection;
          },
  };
  return new PublicationsController(api, std::move(inputs), this);
}

}  // namespace tavro

#include "moc_chat_controller.cpp"
