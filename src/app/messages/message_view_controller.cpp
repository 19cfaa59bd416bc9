/*
 * Keeps what one message's view shows in step with the message, the chat, the interface language
 * and the read-aloud voice. A record arrives through setRow or the follower's callback and ends in
 * setRecord, which stores it and calls refresh. refresh derives the parts, texts and list rows
 * from that stored message, and changed context flags or a changed language run it again. The
 * actions at the end also work from the stored message and hand over to the chat, the voice or the
 * clipboard.
 */
#include "messages/message_view_controller.h"

#include <QCoro/QCoroTask>

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "models/answer.h"
#include "speech/tts_read_aloud.h"
#include "util/snack_host.h"
#include "attachments/attachment_pickers.h"
#include "chat/chat_controller.h"
#include "messages/message_view_texts.h"
#include "util/clipboard.h"
#include "util/clock.h"
#include "util/links.h"
#include "services/notice_controller.h"

namespace tavro {

namespace {

void replaceSnack(const QString& text) { NoticeController::instance()->inform(text); }

// Goes through UCS-4 so that a first character outside the basic plane stays whole instead of
// being cut to half a surrogate pair. A domain starting with "q" gives "Q".
QString domainMark(const QString& domain) {
  if (domain.isEmpty()) return QStringLiteral("?");
  const char32_t first = domain.toUcs4().value(0);
  return QString::fromUcs4(&first, 1).toUpper();
}

// The arguments are taken by value because the coroutine may resume long after its caller
// returned. The view may be gone by then, which its QPointer shows. The chat is used without a
// check, so the caller must pass a live one, as sendRating does.
QCoro::Task<> rateAndConfirm(QPointer<MessageViewController> view, QPointer<ChatController> chat,
                             ChatMessage message, std::optional<QString> value, std::optional<QString> comment) {
  // Read now, since value is moved away in the next statement.
  const bool down = value == MessageFeedback::down;
  QCoro::Task<> rating = chat->publications()->rate(std::move(message), std::move(value), std::move(comment));
  QCoro::Task<bool> reporting = NoticeController::instance()->reportFailure(
      std::move(rating), view.data(),
      [](const ApiException& error) { return AppLocalizations::of().feedbackFailed(error.message()); });
  const bool rated = co_await std::move(reporting);
  if (view && rated && down) replaceSnack(AppLocalizations::of().feedbackThanks());
}

// A source without a usable address and one that failed to open both fall through to the same
// notice. The view is checked only there, after the possible wait.
QCoro::Task<> openSourceOrSay(QPointer<MessageViewController> view, WebSource source) {
  if (const std::optional<QUrl> address = source.uri()) {
    QCoro::Task<bool> opening = openServiceLink(*address);
    if (co_await std::move(opening)) co_return;
  }
  if (view) replaceSnack(AppLocalizations::of().linkOpenFailed(source.url()));
}

}  // namespace

MessageViewController::MessageViewController(QObject* parent)
    : QObject(parent),
      searches_(new ReplyRowListModel(this)),
      tools_(new ReplyRowListModel(this)),
      agents_(new ReplyRowListModel(this)),
      sources_(new ReplyRowListModel(this)),
      memoryTiles_(new ReplyRowListModel(this)),
      partList_(new MessagePartListModel(this)),
      generatedImages_(new GeneratedFileListModel(GeneratedFileListModel::Family::Images, this)),
      generatedVideos_(new GeneratedFileListModel(GeneratedFileListModel::Family::Videos, this)),
      generatedDocuments_(new GeneratedFileListModel(GeneratedFileListModel::Family::Documents, this)) {
  // The texts are stored already translated, so a new language needs a full refresh. Without an
  // L10n or voice instance the connections are simply left out.
  if (L10n* l10n = L10n::instance()) connect(l10n, &L10n::languageChanged, this, &MessageViewController::refresh);
  if (TtsReadAloud* voice = TtsReadAloud::instance()) {
    connect(voice, &TtsReadAloud::changed, this, &MessageViewController::readAloudChanged);
    // An engine that fails only as it speaks is found out then: the refusal is said.
    connect(voice, &TtsReadAloud::failed, this, [this](const QString& spoken) {
      // The voice is shared, so every view hears the failure; only the one whose message was being
      // spoken reports it.
      if (spoken != key()) return;
      if (SnackHost* snacks = SnackHost::instance()) snacks->show(AppLocalizations::of().readAloudUnavailable());
    });
  }
}

MessageViewController::~MessageViewController() = default;

void MessageViewController::setChat(ChatController* chat) {
  if (chat_ == chat) return;
  // Without this the former chat would go on refreshing this view.
  if (chat_) disconnect(chat_, nullptr, this, nullptr);
  chat_ = chat;
  if (chat_) {
    // Editing and the current id only touch the two state flags. The other two signals run the
    // whole refresh, which also asks canRetry again.
    connect(chat_, &ChatController::editingChanged, this, &MessageViewController::refreshState);
    connect(chat_, &ChatController::replyInProgressChanged, this, &MessageViewController::refresh);
    connect(chat_, &ChatController::currentIdChanged, this, &MessageViewController::refreshState);
    connect(chat_, &ChatController::openConversationChanged, this, &MessageViewController::refresh);
  }
  emit chatChanged();
  refresh();
}

void MessageViewController::editGenerated(const QString& fileId) {
  if (!chat_) return;
  for (const GeneratedFile& file : message_.files()) {
    if (file.id() != fileId) continue;
    // An empty result means the file was accepted. The first file with the id ends the search, and
    // an unknown id does nothing.
    const std::optional<AttachmentRejection> refusal =
        chat_->publications()->attachGenerated(file, file.kind() == GeneratedFileKind::image);
    if (refusal) replaceSnack(rejectionMessage(AppLocalizations::of(), *refusal));
    return;
  }
}

void MessageViewController::setRow(MessageRow* row) {
  if (!follower_.setRow(row)) return;
  emit rowChanged();
  // Clearing the row keeps the last record on show, since there is no new message to load.
  if (MessageRow* now = follower_.row()) setRecord(now->message());
}

void MessageViewController::setRecord(const ChatMessage& message) {
  // An equal record stops here, so a repeated notification signals nothing and rebuilds nothing.
  if (message == message_) return;
  message_ = message;
  prose_ = message_.isUser() ? GrowingText() : answerOf(message_)->proseText();
  // The prose and the file lists are replaced before messageChanged, so its handlers already read
  // the new ones. The parts and texts follow in refresh and still belong to the former record
  // while that signal is handled.
  generatedImages_->setMessage(message_);
  generatedVideos_->setMessage(message_);
  generatedDocuments_->setMessage(message_);
  emit messageChanged();
  refresh();
}

void MessageViewController::setHasCreation(bool on) {
  if (on == hasCreation_) return;
  hasCreation_ = on;
  emit contextChanged();
  refresh();
}

void MessageViewController::setProjectHasFiles(bool on) {
  if (on == projectHasFiles_) return;
  projectHasFiles_ = on;
  emit contextChanged();
  refresh();
}

bool MessageViewController::readAloudAvailable() const {
  TtsReadAloud* voice = TtsReadAloud::instance();
  return voice && voice->available() && !isUser();
}

bool MessageViewController::speaking() const {
  TtsReadAloud* voice = TtsReadAloud::instance();
  return voice && voice->isSpeaking(key());
}

void MessageViewController::refreshState() {
  // The local key must not be empty, or two messages without one would compare equal and this one
  // would seem to be in editing.
  const bool editing = chat_ && chat_->composer()->editing() && chat_->composer()->editing()->localKey() == message_.localKey() &&
                       !message_.localKey().isEmpty();
  const bool canEdit = chat_ && message_.isUser() && chat_->replies()->canEdit(message_);
  if (editing == editing_ && canEdit == canEdit_) return;
  editing_ = editing;
  canEdit_ = canEdit;
  emit stateChanged();
}

void MessageViewController::refresh() {
  refreshState();
  // A person's message needs only the two state flags; the parts, texts, lists and ticker below
  // are for replies.
  if (message_.isUser()) return;
  const AppLocalizations* l10n = L10n::instance() ? L10n::instance()->l10n() : nullptr;
  if (!l10n) return;

  const ReplyContext context{.hasCreation = hasCreation_,
                             .projectHasFiles = projectHasFiles_,
                             .canRetry = chat_ && chat_->replies()->canRetry(message_),
                             .prose = prose_};
  const ReplyParts parts = replyParts(message_, context);
  // The row model is updated before the signal, so handlers find partList and parts in agreement.
  if (!(parts == parts_)) {
    parts_ = parts;
    partList_->setParts(parts_);
    emit partsChanged();
  }

  // Built from blank each time, so a text whose condition no longer holds, such as researchCurrent
  // or noteText, becomes empty. All texts are compared together and share one signal.
  Texts texts;
  texts.thinkingText = message_.thinkingText();
  texts.thinkingHeader = tavro::thinkingHeader(*l10n, parts.thinkingActive(), message_.thinkingMs());
  texts.researchSummary =
      tavro::researchSummary(*l10n, message_.searches(), pagesRead(message_.tools()), message_.isLive());
  if (parts.researchActive() && !message_.searches().isEmpty())
    texts.researchCurrent = l10n->searchingWeb(message_.searches().constLast());
  if (message_.note()) texts.noteText = tavro::noteText(*l10n, *message_.note());
  const qsizetype sourceCount = message_.sources().size();
  texts.sourcesLabel = l10n->sourcesCount(int(sourceCount));
  // Five sources give 3 chips and 2 more; two sources give 2 chips and 0 more.
  texts.sourceChips = int(std::min<qsizetype>(3, sourceCount));
  texts.moreSources = int(std::max<qsizetype>(0, sourceCount - 3));
  // Whatever is not running counts as finished, including failed and cancelled agents: four agents
  // with one running give 3 of 4.
  int finished = 0;
  for (const AgentActivity& agent : message_.agents())
    if (agent.status() != QLatin1String("running")) ++finished;
  texts.agentsProgress = l10n->agentsProgress(finished, int(message_.agents().size()));
  if (!(texts == texts_)) {
    texts_ = texts;
    emit textsChanged();
  }

  QList<ReplyRow> rows;
  const QStringList lines = searchLines(*l10n, message_.searches(), parts.searchActive());
  for (qsizetype i = 0; i < lines.size(); ++i)
    rows << ReplyRow{.key = QString::number(i),
                     .text = lines.at(i),
                     .glyph = parts.searchActive() && i == lines.size() - 1 ? QString() : QStringLiteral("globe"),
                     .running = parts.searchActive() && i == lines.size() - 1};
  searches_->setRows(rows);

  rows.clear();
  const QList<ToolActivity> shownTools = replyTools(message_);
  for (qsizetype i = 0; i < shownTools.size(); ++i) {
    const ToolActivity& tool = shownTools.at(i);
    // There are only two cases: a running tool shows its label, and any other tool that replyTools
    // returns is drawn as an error with the text for its code.
    const bool running = tool.status() == ToolStatus::running;
    rows << ReplyRow{.key = QString::number(i),
                     .text = running ? tool.label() : toolErrorText(*l10n, tool.code()),
                     .glyph = running ? QString()
                              : tool.name() == QLatin1String("generate_image") ? QStringLiteral("image")
                                                                               : QStringLiteral("info"),
                     .running = running,
                     .error = !running};
  }
  tools_->setRows(rows);

  rows.clear();
  // The rows are built in the order of the message's sources, because openSource uses the row
  // number as an index into them.
  for (const WebSource& source : message_.sources())
    rows << ReplyRow{.key = source.url(), .text = source.label(), .detail = source.domain(),
                     .mark = domainMark(source.domain())};
  sources_->setRows(rows);

  rows.clear();
  const QStringList tiles = tavro::memoryTiles(*l10n, message_.memoryUpdates());
  for (qsizetype i = 0; i < tiles.size(); ++i) rows << ReplyRow{.key = QString::number(i), .text = tiles.at(i)};
  memoryTiles_->setRows(rows);

  // The agents have their own method so that the ticker can renew their running times without
  // rebuilding the rest.
  refreshAgents();
  syncTicker();
}

void MessageViewController::refreshAgents() {
  const AppLocalizations* l10n = L10n::instance() ? L10n::instance()->l10n() : nullptr;
  if (!l10n) return;
  // Read once, so all rows measure their elapsed time against the same instant.
  const QDateTime now = tavroNow();
  QList<ReplyRow> rows;
  for (const AgentActivity& agent : message_.agents()) {
    const bool running = agent.status() == QLatin1String("running");
    const QString result = agent.result().value_or(QString()).trimmed();
    // The glyph tests run in order: an agent that is neither running, done nor cancelled, such as
    // a failed one, ends at "info". A result of nothing but spaces was trimmed to empty and is
    // replaced by the "no result" text.
    rows << ReplyRow{
        .key = QString::number(agent.index()),
        .text = agent.name(),
        .detail = agentStatusLine(*l10n, agent, agentElapsedMs(agent, now)),
        .glyph = running           ? QString()
                 : agent.done()    ? QStringLiteral("check")
                 : agent.cancelled() ? QStringLiteral("stop")
                                   : QStringLiteral("info"),
        .running = running,
        .error = agent.failed(),
        .result = result.isEmpty() ? l10n->agentNoResult() : result,
        .files = agent.files().isEmpty() ? QString() : l10n->agentFiles(agent.files().join(QStringLiteral(", "))),
        .toggleable = !running};
  }
  agents_->setRows(rows);
}

// Ticks only while a live reply has a running agent, so that running times
// advance; a finished card holds no timer.
void MessageViewController::syncTicker() {
  bool running = false;
  for (const AgentActivity& agent : message_.agents())
    if (agent.status() == QLatin1String("running")) running = true;
  const bool wanted = message_.isLive() && running;
  // A ticker that already runs is left alone; restarting it on each refresh of a streamed reply
  // would keep putting off the next tick.
  if (wanted == ticking()) return;
  if (wanted) {
    ticker_ = makeTimer();
    QPointer<MessageViewController> self(this);
    // The tick renews only the agent rows and never calls syncTicker, so the timer is not
    // destroyed from inside its own callback. It is stopped by a later refresh, once no agent runs
    // or the reply is no longer live.
    ticker_->start(kTickInterval, true, [self] {
      if (self) self->refreshAgents();
    });
  } else {
    ticker_.reset();
  }
  emit tickingChanged();
}

void MessageViewController::copyMessage() {
  const AppLocalizations& l10n = AppLocalizations::of();
  replaceSnack(copyToClipboard(message_.content()) ? l10n.messageCopied() : l10n.copyFailed());
}

void MessageViewController::edit() {
  // Asks the chat again at the moment of the tap, because canEdit_ dates from the last
  // refreshState.
  if (chat_ && chat_->replies()->canEdit(message_)) chat_->startEditing(message_);
}

void MessageViewController::retry() {
  if (chat_) chat_->replies()->retryKey(key());
}

void MessageViewController::rate(const QString& value) {
  if (!chat_ || message_.isUser()) return;
  // With "up" stored, another "up" gives no value and withdraws the rating. With "down" stored,
  // another "down" does the same and skips the sheet, since an empty value does not equal "down".
  const std::optional<QString> chosen = message_.feedback() == value ? std::nullopt : std::optional(value);
  if (chosen == MessageFeedback::down) {
    emit feedbackRequested();
    return;
  }
  sendRating(chosen, std::nullopt);
}

void MessageViewController::sendFeedback(const QString& comment) {
  // Trimming after the cut can only shorten the text, so the limit still holds.
  const QString trimmed = limitComment(comment).trimmed();
  sendRating(MessageFeedback::down, trimmed.isEmpty() ? std::nullopt : std::optional(trimmed));
}

void MessageViewController::sendRating(std::optional<QString> value, std::optional<QString> comment) {
  if (!chat_) return;
  // The returned task is not kept: a QCoro task starts at once and runs on without its handle. It
  // gets a copy of the message, so a record that arrives meanwhile does not alter what is rated.
  rateAndConfirm(this, chat_, message_, std::move(value), std::move(comment));
}

void MessageViewController::openSource(int row) {
  // The row number comes from the view, and the sources may have changed since it was drawn.
  if (row < 0 || row >= message_.sources().size()) return;
  openSourceOrSay(this, message_.sources().at(row));
}

void MessageViewController::toggleReadAloud() {
  TtsReadAloud* voice = TtsReadAloud::instance();
  if (!voice || !voice->available()) return;
  // The key given here is the one that speaking and the failure handler compare, so all three must
  // go on using key().
  voice->toggle(key(), message_.content(), AppLocalizations::of().localeName());
}

QString MessageViewController::limitComment(const QString& text) {
  if (text.size() <= kCommentLimit) return text;
  qsizetype end = kCommentLimit;
  // QString counts UTF-16 units, so a character outside the basic plane takes two. If such a pair
  // starts at index 1999, the cut moves from 2000 to 1999 and drops the pair whole.
  if (text.at(end - 1).isHighSurrogate()) --end;
  return text.left(end);
}

}  // namespace tavro

#include "moc_message_view_controller.cpp"
