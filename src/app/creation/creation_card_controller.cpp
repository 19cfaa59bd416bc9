#include "creation/creation_card_controller.h"

#include "chat/creation_texts.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "models/build_history.h"
#include "chat/chat_controller.h"
#include "util/clock.h"

namespace tavro {

BuildFileListModel::BuildFileListModel(QObject* parent) : RecordListModel(parent) {}

QHash<int, QByteArray> BuildFileListModel::roleNames() const {
  return {{PathRole, "path"},   {KindRole, "kind"},   {WritingRole, "writing"},    {LinesRole, "linesText"},
          {BadgeRole, "badge"}, {GlyphRole, "glyph"}, {OpenLabelRole, "openLabel"}};
}

QVariant BuildFileListModel::roleData(const FileChange& change, int role) const {
  const AppLocalizations& l10n = AppLocalizations::of();
  const bool deleted = change.kind() == FileChangeKind::deleted;
  switch (role) {
    case PathRole: return change.path();
    case KindRole: return tavro::keyOf(change.kind());
    case WritingRole: return change.writing();
    case LinesRole: return deleted ? QString() : l10n.buildFileLines(change.lines());
    case BadgeRole:
      switch (change.kind()) {
        case FileChangeKind::added: return l10n.buildFileNew();
        case FileChangeKind::modified: return l10n.buildFileModified();
        case FileChangeKind::deleted: return l10n.buildFileDeleted();
      }
      return {};
    case GlyphRole: return fileIconGlyph(fileTypeIcon(change.path()));
    case OpenLabelRole: return deleted ? QString() : l10n.buildOpenFile(change.path());
    default: return {};
  }
}

CreationViewBase::CreationViewBase(QObject* parent) : QObject(parent) {
  if (L10n* l10n = L10n::instance()) connect(l10n, &L10n::languageChanged, this, [this] { languageSwitched(); });
  connect(&tracker_, &MessageRowTracker::changed, this, &CreationViewBase::refresh);
}

void CreationViewBase::setChat(ChatController* chat) {
  if (chat_ == chat) return;
  if (chat_) disconnect(chat_, nullptr, this, nullptr);
  if (chat_) disconnect(chat_->replies(), nullptr, this, nullptr);
  if (chat_) disconnect(chat_->publications(), nullptr, this, nullptr);
  chat_ = chat;
  // The card reads the open conversation's publication; another's is ignored.
  if (chat)
    connect(chat->publications(), &PublicationsController::publicationChanged, this,
            [this](const QString& conversationId) {
              if (creation_ && chat_ && conversationId == chat_->currentIdText()) emit changed();
            });
  emit chatChanged();
  follow();
}

void CreationViewBase::setMessageKey(const QString& key) {
  if (key_ == key) return;
  key_ = key;
  emit chatChanged();
  follow();
}

void CreationViewBase::setRow(MessageRow* row) {
  if (row_ == row) return;
  if (row_) disconnect(row_, nullptr, this, nullptr);
  row_ = row;
  // A row outside a message list (a view shown alone) is followed by itself.
  if (row_ && !qobject_cast<MessageListModel*>(row_->parent()))
    connect(row_, &MessageRow::messageChanged, this, &CreationViewBase::refresh);
  emit chatChanged();
  follow();
}

void CreationViewBase::follow() {
  if (row_) {
    tracker_.follow(qobject_cast<MessageListModel*>(row_->parent()), row_->key());
    if (!tracker_.model()) refresh();
    return;
  }
  tracker_.follow(chat_ ? chat_->messages() : nullptr, key_);
}

void CreationViewBase::refresh() {
  QList<ChatMessage> messages = tracker_.upToRow();
  if (row_ && !tracker_.model()) messages = {row_->message()};
  if (messages.isEmpty()) {
    if (message_ || creation_) setRecords(std::nullopt, std::nullopt);
    return;
  }
  ChatMessage message = messages.constLast();
  // The history owns the creation the pointer names: keep it for the copy.
  const BuildHistory history = buildHistory(messages);
  const Creation* creation = history.creationOf(message);
  setRecords(std::move(message), creation ? std::optional<Creation>(*creation) : std::nullopt);
}

void CreationViewBase::setRecords(std::optional<ChatMessage> message, std::optional<Creation> creation) {
  message_ = std::move(message);
  creation_ = std::move(creation);
  recordsChanged();
  emit changed();
}

QString CreationCardController::title() const {
  return creation() ? creationTitle(AppLocalizations::of(), *creation()) : QString();
}

QString CreationCardController::meta() const {
  return creation() ? creationMeta(AppLocalizations::of(), *creation()) : QString();
}

QString CreationCardController::stack() const { return creation() ? keyOf(creation()->project().stack()) : QString(); }

QString CreationCardController::kindGlyph() const {
  return creationKindGlyph(creation() ? creation()->kind() : CreationKind::site);
}

bool CreationCardController::published() const {
  return creation() && chat_ && chat_->publications()->publicationFor(*creation()).has_value();
}

QString CreationCardController::accessibleLabel() const {
  const AppLocalizations& l10n = AppLocalizations::of();
  if (writing()) return l10n.creationBuildingSemantics(title());
  QString label = l10n.creationOpenSemantics(title());
  if (published()) label += QStringLiteral(", ") + l10n.publishLive();
  return label;
}

BuildStatusController::BuildStatusController(QObject* parent) : CreationViewBase(parent) {
  ticker_.setInterval(1000);
  connect(&ticker_, &QTimer::timeout, this, &BuildStatusController::statusChanged);
}

void BuildStatusController::recordsChanged() {
  files_.setChanges(creation() ? creation()->changes() : QList<FileChange>());
  // Ticks only while a growing elapsed time can be shown.
  const bool tick = live() && message()->startedAt().has_value();
  if (tick && !ticker_.isActive()) ticker_.start();
  else if (!tick) ticker_.stop();
  emit statusChanged();
}

void BuildStatusController::languageSwitched() {
  files_.relabel();
  emit statusChanged();
  CreationViewBase::languageSwitched();
}

bool BuildStatusController::thinkingShown() const {
  if (!message()) return false;
  return message()->thinkingMs().has_value() || (message()->isLive() && message()->contentView().isEmpty());
}

bool BuildStatusController::thinkingPending() const { return !message() || !message()->thinkingMs(); }

QString BuildStatusController::thinkingLabel() const {
  const AppLocalizations& l10n = AppLocalizations::of();
  if (!message() || !message()->thinkingMs()) return l10n.buildThinking();
  return l10n.buildStepTimed(l10n.buildThought(), formatBuildDuration(l10n, *message()->thinkingMs()));
}

QString BuildStatusController::statusLabel() const {
  if (!creation()) return QString();
  const AppLocalizations& l10n = AppLocalizations::of();
  const QString label = buildStatusLabel(l10n, *creation());
  std::optional<qint64> elapsed;
  if (message() && message()->isLive()) {
    if (message()->startedAt()) elapsed = message()->startedAt()->msecsTo(tavroNow());
  } else if (message()) {
    elapsed = message()->durationMs();
  }
  return elapsed ? l10n.buildStepTimed(label, formatBuildDuration(l10n, *elapsed)) : label;
}

QString BuildStatusController::tierText() const {
  return answerTierText(AppLocalizations::of(), message() ? message()->tier() : std::nullopt);
}

QString BuildStatusController::filesLabel() const {
  return creation() ? buildFilesLabel(AppLocalizations::of(), *creation()) : QString();
}

}  // namespace tavro
