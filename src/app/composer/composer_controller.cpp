/*
 * Turns the state of the chat, the session and the dictation service into what the composer row
 * shows, and carries the row's actions back to them. Signals from those objects lead to refresh(),
 * which computes a complete View, stores it and emits signals just for the groups that differ.
 * Actions such as send(), choose() and handleKey() check the chat state first and then call the
 * chat, ask the interface for something through a signal, or start a coroutine. A chat, a session
 * and a document may each be missing, and the code handles this at each use.
 */
#include "composer/composer_controller.h"

#include <QTextCursor>
#include <QTextDocument>

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "platform/app_platform.h"
#include "speech/composer_dictation.h"
#include "composer/tier_sheet_controller.h"
#include "chat/guest_limits.h"
#include "workspace_views/workspace_change_flows.h"
#include "workspace_views/workspace_view_texts.h"
#include "l10n/count_format.h"
#include "attachments/video_links.h"
#include "workspace/workspace_fs.h"

namespace tavro {

ComposerController::ComposerController(QObject* parent) : QObject(parent) {
  if (L10n* host = L10n::instance()) connect(host, &L10n::languageChanged, this, &ComposerController::refresh);
  setDictation(ComposerDictation::shared());
}

ComposerController::~ComposerController() {
  // Dictation started here must not write into a composer that is gone.
  if (dictation_ && startedDictation_ && dictation_->listening()) dictation_->cancel();
}

void ComposerController::setChat(ChatController* chat) {
  if (chat_ == chat) return;
  // The connections below are made on five separate objects, so each is cut here. A source added
  // to one list belongs in the other, or a former chat would go on refreshing this row.
  if (chat_) {
    disconnect(chat_, nullptr, this, nullptr);
    disconnect(chat_->composer(), nullptr, this, nullptr);
    disconnect(chat_->attachments(), nullptr, this, nullptr);
    disconnect(chat_->guestLimits(), nullptr, this, nullptr);
    disconnect(chat_->conversations(), nullptr, this, nullptr);
  }
  chat_ = chat;
  // Forgetting the key makes the refresh() below ask for the focus if the new chat is already
  // editing a message.
  editingKey_.reset();
  if (chat) {
    // What the row shows follows the composer, the attachments and these few
    // values of the chat state, never its every change.
    ComposerState* composer = chat->composer();
    for (auto signal : {&ComposerState::textChanged, &ComposerState::editingChanged, &ComposerState::tierChanged,
                        &ComposerState::researchChanged, &ComposerState::inputTooLongChanged,
                        &ComposerState::rulesChanged})
      connect(composer, signal, this, &ComposerController::refresh);
    // Unlike the signals above, this one writes into the field's document, so that the replacement
    // can be undone.
    connect(composer, &ComposerState::replaceRequested, this, &ComposerController::replaceFieldText);
    connect(chat->attachments(), &ComposerAttachments::changed, this, &ComposerController::refresh);
    for (auto signal : {&ChatController::guestChanged, &ChatController::replyInProgressChanged})
      connect(chat, signal, this, &ComposerController::refresh);
    connect(chat->guestLimits(), &GuestLimitsController::changed, this, &ComposerController::refresh);
    connect(chat->conversations(), &ConversationListController::featuresChanged, this, &ComposerController::refresh);
  }
  emit chatChanged();
  refresh();
}

void ComposerController::setDocument(QQuickTextDocument* document) {
  if (document_ == document) return;
  document_ = document;
  emit documentChanged();
}

void ComposerController::replaceFieldText(const QString& text) {
  QTextDocument* document = document_ ? document_->textDocument() : nullptr;
  // Without a document there is no undo history to keep and no caret to move, so the composer's
  // text is set directly.
  if (!document) {
    if (chat_) chat_->composer()->setText(text);
    return;
  }
  // An equal text is left alone, which spares an empty undo step; the caret still moves to the
  // end.
  if (document->toPlainText() != text) {
    // One edit block: a single undo brings the earlier text back whole. The
    // field's text, and through it the composer's, follow the document.
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
  }
  // Typing goes on after the text put in.
  emit caretRequested(int(text.size()));
}

void ComposerController::setSession(SessionController* session) {
  if (session_ == session) return;
  if (session_) disconnect(session_, nullptr, this, nullptr);
  session_ = session;
  // The web-search entry is read from the user's capabilities, so a changed user can change the
  // attach menu.
  if (session) connect(session, &SessionController::userChanged, this, &ComposerController::refresh);
  emit sessionChanged();
  refresh();
}

void ComposerController::setCreations(bool creations) {
  if (creations_ == creations) return;
  creations_ = creations;
  emit creationsChanged();
  refresh();
}

void ComposerController::setDictation(ComposerDictation* dictation) {
  if (dictation_ == dictation) return;
  if (dictation_) disconnect(dictation_, nullptr, this, nullptr);
  dictation_ = dictation;
  // The flag speaks of the service being left; kept, it would let this composer cancel a dictation
  // that another one started on the new service.
  startedDictation_ = false;
  if (dictation) {
    connect(dictation, &ComposerDictation::listeningChanged, this, &ComposerController::refresh);
    connect(dictation, &ComposerDictation::availableChanged, this, &ComposerController::refresh);
  }
  refresh();
}

qint64 ComposerController::characterLimit() const {
  return chat_ ? chat_->guestLimits()->messageCharacterLimit() : kMessageCharacters;
}

// While the features are unknown uploads count as allowed; only a loaded "no" hides them. Guests
// are refused in either case.
bool ComposerController::uploadsAllowed() const {
  if (!chat_ || chat_->guest()) return false;
  return !chat_->conversations()->features() || chat_->conversations()->features()->uploads();
}

bool ComposerController::workspaceOffered() const {
  return chat_ && workspaceEntryOffered(chat_->guest(), chat_->conversations()->features(), AppPlatform::current().kind);
}

// Has three results: no value when the setting may not be offered (no chat, a guest, the service
// without web search, no user or no such capability), otherwise its current on or off. menuNow()
// shows the row just when there is a value.
std::optional<bool> ComposerController::webSearchSetting() const {
  if (!chat_ || chat_->guest()) return std::nullopt;
  if (chat_->conversations()->features() && !chat_->conversations()->features()->webSearch()) return std::nullopt;
  const std::optional<User> user = session_ ? session_->user() : std::nullopt;
  if (!user || !user->capabilities().supports(QStringLiteral("web_search"))) return std::nullopt;
  return user->capabilities().webSearch();
}

ComposerAttachMenu ComposerController::menuNow() const {
  const AppLocalizations& l10n = AppLocalizations::of();
  ComposerAttachMenu menu;
  const bool uploads = uploadsAllowed();
  menu.files = uploads;
  menu.folder = workspaceOffered();
  if (const std::optional<bool> web = webSearchSetting()) {
    menu.webSearch = true;
    menu.webSearchOn = *web;
  }
  const std::optional<AiFeatures>& features = chat_ ? chat_->conversations()->features() : std::nullopt;
  // Media and YouTube need loaded features, unlike files, which are offered while the features are
  // still unknown.
  if (chat_ && !chat_->guest() && features && features->videoInput()) {
    // The attachment policy's rule: media are accepted while the service
    // gives them room.
    const bool room = features->limits().videoInputMaxMb() > 0;
    const bool audio = room && features->audioInput();
    // Media need both the uploads switch and room for a video. With a limit of 0 the entry goes
    // away and the label falls back to video only, whatever the audio switch says.
    menu.media = uploads && room;
    menu.mediaLabel = audio ? l10n.attachMedia() : l10n.attachVideoOnly();
    menu.youtube = features->youtubeInput();
    menu.mediaDetail = mediaLimitsDetail(l10n, *features).value_or(QString());
    menu.youtubeDetail = youtubeLimitsDetail(l10n, &*features).value_or(QString());
  }
  return menu;
}

// Changes nothing and emits nothing, so refresh() can compare its result with the stored View.
// Without a chat it returns early, and the fields not set by then keep their defaults.
ComposerController::View ComposerController::compute() const {
  View view;
  const AppLocalizations& l10n = AppLocalizations::of();
  view.listening = dictation_ && dictation_->listening();
  view.micShown = dictation_ && dictation_->available();
  if (!chat_) {
    view.placeholder = creations_ ? l10n.composerHintCreate() : l10n.composerHintText();
    view.sendLabel = l10n.send();
    return view;
  }
  const ChatController& chat = *chat_;
  const ComposerState& composer = *chat.composer();
  view.guest = chat.guest();
  view.editing = composer.isEditing();
  view.streaming = chat.replies()->replyInProgress();
  view.researchOn = composer.research();

  // The first match wins: running dictation hides every other hint, and a guest sees the guest
  // hint even on the creations page.
  if (view.listening) view.placeholder = l10n.dictationListening();
  else if (view.guest) view.placeholder = l10n.guestComposerHint();
  else if (view.researchOn) view.placeholder = l10n.researchComposerHint();
  else if (creations_) view.placeholder = l10n.composerHintCreate();
  else view.placeholder = l10n.composerHintText();

  // Counted without outer blanks, as in send(), so a text of spaces has length 0 and does not
  // enable the button.
  const qint64 length = composer.text().trimmed().size();
  const qint64 limit = characterLimit();
  const bool tooLong = composer.inputTooLong();
  const ComposerAttachments& attachments = *composer.attachments();
  // Attachments do not matter during a reply, because the button then stops the reply instead of
  // sending.
  const bool notReady = !view.streaming && !attachments.ready();

  view.attachMenu = menuNow();
  const ComposerAttachMenu& menu = view.attachMenu;
  // Guests get the button although their menu would be empty; openAttachMenu() answers them with
  // the upsell.
  view.attachShown = !view.editing && (view.guest || uploadsAllowed() || menu.folder || menu.webSearch);
  // Research waits for loaded features, so the button does not appear and vanish again while they
  // are fetched.
  view.researchShown = !view.guest && chat.conversations()->features() && chat.conversations()->features()->research();
  view.connectorsShown = !view.guest;
  view.tierShown = !view.guest;
  // Shows the counter from four fifths of the limit, in whole numbers to avoid rounding. With a
  // limit of 1000, 799 gives 3995 against 4000 and stays hidden, while 800 reaches 4000 and shows
  // it.
  view.counterShown = view.guest && length * 5 >= limit * 4;

  // Stopping is possible with an empty field, so none of the conditions for sending apply here.
  if (view.streaming) {
    view.sendEnabled = true;
    view.sendLabel = l10n.stopResponse();
  } else {
    view.sendEnabled = length >= 1 && !tooLong && !notReady;
    // The label tells why sending must wait: a failed attachment is named before uploads still
    // under way, since waiting does not help with it.
    view.sendLabel = !notReady                               ? l10n.send()
                     : attachments.hasFailed() ? l10n.attachFailedHint()
                                                             : l10n.attachWaitUploads();
  }

  const QString language = l10n.localeName();
  const QString count = formatCount(length, language);
  const QString max = formatCount(limit, language);
  view.counterText = formatCounter(length, limit, language);
  view.counterOver = length > limit;
  view.counterLabel = l10n.charCountSemantics(count, max);

  view.researchTooltip = l10n.researchToggle() + QLatin1Char('\n') + l10n.researchToggleDetail();
  const std::optional<qint64> perDay = chat.conversations()->features() ? chat.conversations()->features()->limits().researchPerDay() : std::nullopt;
  // No limit and a limit of 0 both leave the line out of the tooltip.
  if (perDay && *perDay > 0) view.researchTooltip += QLatin1Char('\n') + l10n.researchPerDay(*perDay);

  view.tierLabel = composerTierName(l10n, composer.tier());
  view.tierButtonLabel = l10n.tierButtonSemantics(view.tierLabel);

  QStringList names;
  for (const ActiveConnector& connector : chat.conversations()->activeConnectors()) names.append(connector.name());
  view.connectorCount = int(names.size());
  view.connectorsTooltip = names.isEmpty() ? QString() : l10n.connectorsComposerTooltip(names.join(QStringLiteral(", ")));
  return view;
}

void ComposerController::refresh() {
  const View next = compute();
  // The new View is stored before any signal goes out, so a handler that reads a property, or
  // causes another refresh(), works with the new values.
  const View before = std::exchange(view_, next);
  if (next.placeholder != before.placeholder) emit placeholderChanged();
  if (next.guest != before.guest || next.editing != before.editing || next.streaming != before.streaming ||
      next.attachShown != before.attachShown || next.researchShown != before.researchShown ||
      next.connectorsShown != before.connectorsShown || next.tierShown != before.tierShown ||
      next.counterShown != before.counterShown || next.micShown != before.micShown)
    emit rowChanged();
  if (next.sendEnabled != before.sendEnabled || next.sendLabel != before.sendLabel) emit sendChanged();
  if (next.counterText != before.counterText || next.counterOver != before.counterOver ||
      next.counterLabel != before.counterLabel)
    emit counterChanged();
  if (next.researchOn != before.researchOn || next.researchTooltip != before.researchTooltip) emit researchChanged();
  if (next.tierLabel != before.tierLabel || next.tierButtonLabel != before.tierButtonLabel) emit tierChanged();
  if (next.connectorCount != before.connectorCount || next.connectorsTooltip != before.connectorsTooltip)
    emit connectorsChanged();
  if (!(next.attachMenu == before.attachMenu)) emit attachMenuChanged();
  if (next.listening != before.listening) emit listeningChanged();

  // Starting to edit another message brings the focus to the field.
  std::optional<QString> editing;
  if (chat_ && chat_->composer()->editing()) editing = chat_->composer()->editing()->localKey();
  // Going from no message to one, or from one to another, asks for the focus. Ending the edit just
  // records the empty key, so editing the same message again counts as a new start.
  if (editing != editingKey_) {
    editingKey_ = editing;
    if (editing) emit focusRequested();
  }
}

// True means the key is used up and must not reach the field. Shift with Enter returns false, so
// the field can put in its line break; Escape returns false unless an edit was cancelled, which
// leaves it to others.
bool ComposerController::handleKey(int key, int modifiers, bool autoRepeat) {
  if (!chat_) return false;
  if (key == Qt::Key_Escape) {
    if (autoRepeat || !chat_->composer()->isEditing()) return false;
    chat_->cancelEditing();
    return true;
  }
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  if (modifiers & Qt::ShiftModifier) return false;
  // Held Enter repeats: never a line break, never a second send.
  if (autoRepeat) return true;
  // Enter is swallowed even when nothing can be sent, because passing it on would add a line break
  // to the text.
  if (chat_->replies()->replyInProgress() || chat_->composer()->inputTooLong()) return true;
  if (chat_->attachments()->ready()) send();
  return true;
}

void ComposerController::send() {
  if (!chat_ || chat_->composer()->text().trimmed().isEmpty() || !chat_->attachments()->ready()) return;
  // Must come before sending: the dictation callback rewrites the whole composer text, and words
  // arriving later would put the sent message back into the field.
  if (dictation_ && startedDictation_) dictation_->cancel();
  chat_->replies()->sendComposer();
}

void ComposerController::stop() {
  if (chat_) chat_->replies()->stop();
}

void ComposerController::openAttachMenu() {
  if (!chat_) return;
  if (chat_->guest()) emit upsellRequested();
  else emit attachMenuRequested();
}

void ComposerController::choose(AttachChoice choice) {
  // Folder and web search are handled here; the other choices need a picker or a dialog and go out
  // as a signal.
  if (!chat_ || chat_->guest()) return;
  switch (choice) {
    case AttachChoice::Folder: openFolder(); return;
    case AttachChoice::WebSearch: toggleWebSearch(); return;
    default: emit pickerRequested(choice); return;
  }
}

QCoro::Task<> ComposerController::openFolder() {
  // The flow may outlast this controller, so it is reached through the guarded pointer afterwards.
  // Of the flow's ends, just the unsupported one is passed on from here.
  QPointer<ComposerController> self(this);
  QCoro::Task<WorkspaceFlowEnd> opening = openFolderFlow(chat_ ? chat_->workspaceLinks() : nullptr);
  const WorkspaceFlowEnd end = co_await std::move(opening);
  if (self && end == WorkspaceFlowEnd::unsupported) emit self->folderUnsupported();
}

void ComposerController::addDropped(const QList<QUrl>& files) {
  if (!chat_ || files.isEmpty()) return;
  if (chat_->guest()) emit upsellRequested();
  else if (!chat_->composer()->isEditing() && uploadsAllowed()) emit filesDropped(files);
}

void ComposerController::toggleResearch() {
  if (chat_) chat_->composer()->setResearch(!chat_->composer()->research());
}

// Does not touch the View itself; the switch follows when the session reports a changed user. A
// setting that is on, or absent, is saved as false, and one that is off as true.
void ComposerController::toggleWebSearch() {
  if (!session_) return;
  // An absent setting counts as on.
  const bool next = !webSearchSetting().value_or(true);
  (void)NoticeController::instance()->reportFailure(saveWebSearch(next), this, [](const ApiException& error) {
    return AppLocalizations::of().saveFailed(error.message());
  });
}

QCoro::Task<> ComposerController::saveWebSearch(bool on) {
  Json changes = {{"capabilities", {{"web_search", on}}}};
  QCoro::Task<> saving = session_->updateProfile(std::move(changes));
  co_await std::move(saving);
}

void ComposerController::toggleDictation(int selectionStart, int selectionEnd) {
  // startDictation() uses the service and the chat without testing them, so it must be entered
  // through this check.
  if (!dictation_ || !chat_) return;
  startDictation(selectionStart, selectionEnd);
}

QCoro::Task<> ComposerController::startDictation(int selectionStart, int selectionEnd) {
  QPointer<ComposerController> self(this);
  QPointer<ComposerDictation> service = dictation_;
  // The toggle's second press ends here: a service that is listening is stopped, and no new
  // dictation begins.
  if (service->listening()) {
    QCoro::Task<> stopping = service->stop();
    co_await std::move(stopping);
    co_return;
  }
  const QString text = chat_->composer()->text();
  const int size = int(text.size());
  // An invalid selection counts as the caret at the end.
  if (selectionStart < 0 || selectionEnd < 0 || selectionStart > size || selectionEnd > size)
    selectionStart = selectionEnd = size;
  // A selection made backwards arrives with its ends swapped; left() and mid() need them in order.
  if (selectionStart > selectionEnd) std::swap(selectionStart, selectionEnd);
  // The text around the selection is fixed once, and each result is spliced between the two
  // halves, so a longer result replaces the shorter one before it instead of adding to it. With
  // "Hello world" and the selection 6 to 11, the prefix is "Hello ", the suffix is empty and the
  // spoken words take the place of "world".
  const QString prefix = text.left(selectionStart);
  const QString suffix = text.mid(selectionEnd);
  // Set before the start is awaited, so that send() can already cancel a dictation that is still
  // starting.
  startedDictation_ = true;
  const AppLocalizations& l10n = AppLocalizations::of();
  auto words = [self, prefix, suffix](const QString& said) {
    // The service holds this callback and may call it after the composer or its chat has gone.
    if (!self || !self->chat_) return;
    const DictationSplice splice = spliceDictation(prefix, said, suffix);
    self->chat_->composer()->setText(splice.text);
    emit self->caretRequested(splice.caret);
  };
  QCoro::Task<DictationOutcome> starting = service->start(l10n.localeName(), std::move(words));
  const DictationOutcome outcome = co_await std::move(starting);
  if (!self) co_return;
  // Fetched again because the language may have changed while the start was awaited, for instance
  // during a permission question.
  const AppLocalizations& now = AppLocalizations::of();
  switch (outcome) {
    case DictationOutcome::listening: break;
    case DictationOutcome::denied: emit messageRequested(now.dictationDenied()); break;
    case DictationOutcome::unavailable: emit messageRequested(now.dictationUnavailable()); break;
    case DictationOutcome::failed: emit messageRequested(now.dictationFailed()); break;
  }
  refresh();
}

// Returns -1 while the button or the overlay has no size yet, a value popoverTop() of the menu
// cannot give, as it stays at 8 or above. The button's height serves just for this test.
double ComposerController::popoverTop(double buttonTop, double buttonHeight, double overlayHeight) const {
  if (buttonHeight <= 0 || overlayHeight <= 0) return -1;
  return view_.attachMenu.popoverTop(buttonTop, overlayHeight);
}

}  // namespace tavro

#include "moc_composer_controller.cpp"
