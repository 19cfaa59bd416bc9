/*
 * Decides how the chat screen is laid out and which reply's creation the side panel shows, and
 * turns key presses into chat actions. The width and the panel reference drive the layout;
 * setWidth and setPanel both recompute panelSpace_, since showing the panel can undock the
 * sidebar. Chat signals reach syncPanel and autoOpen, which can open the panel by themselves, and
 * opened_ keeps them from reopening it for the same reply. What QML must do, such as moving the
 * drawer or showing the full-screen page, is asked for by signal.
 */
#include "chat_screen/chat_screen_controller.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickWindow>
#include <algorithm>

#include "models/answer.h"
#include "models/build_history.h"
#include "platform/app_platform.h"
#include "speech/tts_read_aloud.h"
#include "chat/creation_texts.h"

namespace tavro {

ChatScreenController::ChatScreenController(QObject* parent) : QObject(parent) {
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) onForeground();
  });
}

ChatScreenController::~ChatScreenController() {
  if (window_) window_->removeEventFilter(this);
}

void ChatScreenController::setChat(ChatController* chat) {
  if (chat_ == chat) return;
  if (chat_) {
    disconnect(chat_, nullptr, this, nullptr);
    disconnect(chat_->messages(), nullptr, this, nullptr);
  }
  chat_ = chat;
  // Taken from the new chat, so that its first row change is not mistaken for a switch of
  // conversation.
  lastId_ = chat ? chat->currentId() : std::nullopt;
  if (chat) {
    // The panel follows the open conversation and its rows.
    connect(chat, &ChatController::currentIdChanged, this, &ChatScreenController::onChatChanged);
    MessageListModel* model = chat->messages();
    connect(model, &QAbstractItemModel::rowsInserted, this, &ChatScreenController::onChatChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ChatScreenController::onChatChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &ChatScreenController::onChatChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ChatScreenController::onChatChanged);
    connect(chat, &ChatController::creationReady, this, &ChatScreenController::autoOpen);
  }
  emit chatChanged();
}

void ChatScreenController::setWindow(QQuickWindow* window) {
  if (window_ == window) return;
  if (window_) window_->removeEventFilter(this);
  window_ = window;
  // Mobile platforms have no keyboard shortcuts.
  if (window && AppPlatform::current().kind != PlatformKind::mobile) window->installEventFilter(this);
  emit windowChanged();
}

void ChatScreenController::setWidth(qreal width) {
  if (qFuzzyCompare(width_, width)) return;
  width_ = width;
  // width_ must be set first, as sidebarDocked reads it. At 1200 without a panel the space is 920;
  // with one the sidebar undocks and it is 1200; at 1300 with one the sidebar stays and it is
  // 1020.
  if (width_ >= 900) panelSpace_ = sidebarDocked() ? width_ - kSidebarWidth : width_;
  emit layoutChanged();
}

bool ChatScreenController::sidebarDocked() const {
  // With the panel shown the sidebar needs 1280 in all, 280 for itself and 1000 for the rest;
  // without it, 900 is enough.
  return !narrow() && (!panelShown() || width_ - kSidebarWidth >= 1000);
}

qreal ChatScreenController::panelWidth() const { return creationPanelWidth(panelSpace_, fraction_); }

qreal ChatScreenController::drawerWidth() const {
  return narrow() ? std::min(0.86 * width_, kDrawerWidth) : kDrawerWidth;
}

void ChatScreenController::setDrawerOpen(bool open) {
  if (drawerOpen_ == open) return;
  drawerOpen_ = open;
  emit drawerOpenChanged();
}

void ChatScreenController::setOnTop(bool top) {
  if (onTop_ == top) return;
  onTop_ = top;
  emit onTopChanged();
}

void ChatScreenController::openCreation(const QString& messageKey, const QString& file) {
  if (!chat_) return;
  const std::optional<QString> asked = file.isEmpty() ? std::nullopt : std::optional<QString>(file);
  if (!wide()) {
    emit previewRequested(messageKey, file);
    return;
  }
  for (const ChatMessage& message : chat_->openMessages())
    if (message.localKey() == messageKey) return openPanel(message, asked);
}

void ChatScreenController::openPanel(const ChatMessage& message, const std::optional<QString>& file) {
  // Recorded for a panel opened by hand too, so that once closed it is not opened again by
  // syncPanel or autoOpen.
  opened_.insert(message.localKey());
  if (!panel_ || !panel_->matches(message)) {
    setPanel(PanelRef{message.localKey(), message.id(), file, panel_ ? panel_->serial + 1 : 1});
  } else if (file) {
    // The same creation with a file named: the serial grows, say from 3 to 4, so that asking for
    // the same file twice still reads as a new request.
    PanelRef focused = *panel_;
    focused.file = file;
    ++focused.serial;
    setPanel(focused);
  }
}

void ChatScreenController::closePanel() { setPanel(std::nullopt); }

void ChatScreenController::setPanel(std::optional<PanelRef> panel) {
  // Stored before the space is computed, because sidebarDocked depends on whether a panel is
  // shown.
  panel_ = std::move(panel);
  // Opening or closing the panel may move the sidebar into the drawer.
  if (width_ >= 900) panelSpace_ = sidebarDocked() ? width_ - kSidebarWidth : width_;
  emit panelChanged();
  emit layoutChanged();
}

void ChatScreenController::resizePanel(qreal dx) {
  // The space is 0 until a width of at least 900 has come in, and it is a divisor below.
  if (panelSpace_ <= 0) return;
  const qreal current = creationPanelWidth(panelSpace_, fraction_);
  // Storing the limited width as a fraction means a drag past a limit leaves no excess to undo. If
  // 600 and 660 are within the limits, a space of 1200 at 0.5 with dx 60 gives 660 / 1200 = 0.55.
  fraction_ = creationPanelWidth(panelSpace_, (current + dx) / panelSpace_) / panelSpace_;
  emit layoutChanged();
}

void ChatScreenController::resetPanelWidth() {
  fraction_ = 0.5;
  emit layoutChanged();
}

void ChatScreenController::onChatChanged() {
  if (!chat_) return;
  // A reply read aloud stops when another conversation opens.
  if (chat_->currentId() != lastId_) {
    lastId_ = chat_->currentId();
    if (TtsReadAloud* voice = TtsReadAloud::instance(); voice && !voice->speakingKey().isEmpty()) (void)voice->stop();
  }
  syncPanel();
}

void ChatScreenController::syncPanel() {
  const QList<ChatMessage>& messages = chat_->openMessages();
  if (panel_) {
    const auto shown = std::find_if(messages.cbegin(), messages.cend(),
                                    [this](const ChatMessage& m) { return panel_->matches(m); });
    // A live reply keeps its panel even if no creation can be found in it yet; once it has ended
    // without one, or its row is gone, the panel closes.
    if (shown == messages.cend() || (!shown->isLive() && !buildHistory(messages).creationOf(*shown))) {
      setPanel(std::nullopt);
    } else if (shown->id() != panel_->messageId) {
      panel_->messageId = shown->id();
    }
  }
  if (!wide() || messages.isEmpty()) return;
  const ChatMessage& last = messages.last();
  // Row changes bring this here again and again while a reply streams; opened_ is what limits it
  // to one opening per reply.
  if (last.isUser() || !last.isLive() || opened_.contains(last.localKey())) return;
  // Read on from the last change (the views read the same reading), never the whole reply.
  if (answerOf(last)->build()) openPanel(last);
}

void ChatScreenController::autoOpen(const Creation& creation) {
  if (!chat_ || !onTop_) return;
  // In a wide layout syncPanel may have opened the panel while the reply was live; its key is then
  // in opened_ and nothing more happens.
  if (wide()) {
    const QList<ChatMessage>& messages = chat_->openMessages();
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
      if (it->isUser() || it->localKey() != creation.messageKey()) continue;
      // A panel the person closed stays closed.
      if (!opened_.contains(it->localKey())) openPanel(*it);
      return;
    }
  }
  emit previewRequested(creation.messageKey(), QString());
}

void ChatScreenController::onForeground() {
  if (!chat_) return;
  (void)chat_->conversations()->refreshUsage();
  // Automations may have written conversations while the program was away.
  if (!chat_->guest() && chat_->conversations()->features() && chat_->conversations()->features()->automations()) (void)chat_->conversations()->loadConversations(true);
}

namespace {

// A sheet, menu or dialog over the screen (a popup other than the sidebar's
// drawer) holds the focus: its keys are its own.
bool focusInPopup(const QQuickWindow* window, const QQuickItem* drawerContent) {
  if (!window) return false;
  // Climbs from the focused item to the one directly under an overlay, the root of its popup. If
  // that root contains the drawer's content, the popup is the sidebar's drawer and its keys still
  // belong to the screen.
  for (QQuickItem* item = window->activeFocusItem(); item; item = item->parentItem()) {
    const QQuickItem* up = item->parentItem();
    if (!up || !up->inherits("QQuickOverlay")) continue;
    // `item` is the popup's own item, right under the overlay.
    return !(drawerContent && item->isAncestorOf(drawerContent));
  }
  return false;
}

}  // namespace

bool ChatScreenController::handleKey(int key, int modifiers) {
  if (!chat_) return false;
  // A popup with the focus counts as the page not being on top, so chatShortcutFor gives none and
  // the key goes on to the popup.
  const ChatShortcutContext context{.onTop = onTop_ && !focusInPopup(window_, drawerContent_),
                                    .editing = chat_->composer()->isEditing(),
                                    .drawerExists = !sidebarDocked(),
                                    .drawerOpen = drawerOpen_,
                                    .panelOpen = panelOpen(),
                                    .wide = wide()};
  switch (chatShortcutFor(key, Qt::KeyboardModifiers(modifiers), context)) {
    case ChatShortcut::none:
      return false;
    case ChatShortcut::cancelEdit:
      chat_->cancelEditing();
      break;
    case ChatShortcut::closeDrawer:
      emit closeDrawerRequested();
      break;
    case ChatShortcut::closePanel:
      closePanel();
      break;
    case ChatShortcut::openDrawerThenSearch:
      emit openDrawerRequested();
      // The field in the drawer takes the focus once the drawer is drawn.
      if (window_) {
        connect(
            window_, &QQuickWindow::frameSwapped, this, [this] { if (chat_) chat_->requestSearchFocus(); },
            Qt::SingleShotConnection);
      } else {
        chat_->requestSearchFocus();
      }
      break;
    case ChatShortcut::focusSearch:
      chat_->requestSearchFocus();
      break;
    case ChatShortcut::newConversation:
      if (drawerOpen_) emit closeDrawerRequested();
      chat_->opener()->newConversation();
      chat_->requestComposerFocus();
      break;
  }
  return true;
}

bool ChatScreenController::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Runs before the window hands the key to the focused item, and true keeps it from that item.
    // Repeats are passed on, so holding Ctrl+Shift+O starts one conversation.
    if (!key->isAutoRepeat() && handleKey(key->key(), int(key->modifiers()))) return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tavro

#include "moc_chat_screen_controller.cpp"
