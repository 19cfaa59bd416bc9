/*
 * Drives the field in which a site name is typed: it normalises the text, asks through check_
 * whether the name is available, and keeps a status, an optional suggestion and whether the name
 * can be submitted. An edit passes through edit(), textEdited() and schedule(), whose timer starts
 * runCheck(); the outcome ends in answer() or failed(). generation_ ties these together:
 * schedule() and showRefusal() raise it, and an outcome carrying an older number is dropped. After
 * dispose(), edits and late outcomes have no effect.
 */
#include "publishing/site_name_controller.h"

#include <QPointer>
#include <algorithm>

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "models/site_names.h"
#include "util/logging.h"

namespace tavro {

namespace {

// A missing or unfamiliar reason counts as Taken, so a refused name still ends in a refused
// status.
SiteNameController::Status statusOfReason(const std::optional<QString>& reason) {
  using Status = SiteNameController::Status;
  if (reason == QLatin1String("reserved")) return Status::Reserved;
  if (reason == QLatin1String("blocked")) return Status::Blocked;
  if (reason == QLatin1String("invalid")) return Status::Invalid;
  return Status::Taken;
}

std::optional<QString> textIn(const Json& body, const char* key) {
  const Json& value = field(body, key);
  if (!value.is_string()) return std::nullopt;
  return QString::fromStdString(value.get<std::string>());
}

}  // namespace

SiteNameEdit formatSiteNameEdit(const QString& text, int cursor, bool composing) {
  // While an input method is composing, the text is left alone, since changing it would disturb
  // the composition.
  if (composing) return {text, cursor};
  const QString normalized = normalizeSiteName(text, true);
  if (normalized == text) return {text, cursor};
  // A negative cursor means the end. The new caret is the length of the normalised part before the
  // old one: if the 6 characters left of it normalise to 5, it lands at 5.
  const int caret = cursor < 0 ? int(text.size()) : std::clamp(cursor, 0, int(text.size()));
  const int before = int(normalizeSiteName(text.left(caret), true).size());
  return {normalized, std::min(before, int(normalized.size()))};
}

// The first non-empty piece before a separator wins, the creation's title ahead of the
// conversation's. The fixed last resort means the result is never empty.
QString siteNameStart(const QString& creationTitle, const std::optional<QString>& conversationTitle) {
  QStringList candidates{creationTitle};
  if (conversationTitle && *conversationTitle != QLatin1String("Nouvelle conversation"))
    candidates << *conversationTitle;
  for (const QString& candidate : candidates) {
    const QString piece = candidate.trimmed().split(titleSeparators()).value(0).trimmed();
    if (!piece.isEmpty()) return piece;
  }
  return QStringLiteral("creation");
}

SiteNameController::SiteNameController(CheckFunction check, const QString& startText, bool adoptInitial,
                                       std::optional<QString> current, QObject* parent)
    : QObject(parent), check_(std::move(check)), current_(std::move(current)), adoptInitial_(adoptInitial) {
  text_ = normalizeSiteName(startText);
  cursor_ = int(text_.size());
  // Keeps the field's first report of this same text from counting as an edit.
  lastSeen_ = text_;
  canSubmitShown_ = canSubmit();
  if (L10n* l10n = L10n::instance()) connect(l10n, &L10n::languageChanged, this, &SiteNameController::statusChanged);
  // A title that gives no valid name goes to the service as it is, whose
  // normalisation and suggestion can then fill the field.
  schedule(std::chrono::milliseconds(0),
           isValidSiteName(text_) ? std::nullopt : std::optional<QString>(startText.trimmed()));
}

SiteNameController::~SiteNameController() = default;

QString SiteNameController::statusText() const {
  const AppLocalizations& l10n = AppLocalizations::of();
  switch (status_) {
    case Status::Checking: return l10n.publishNameChecking();
    case Status::Available: return l10n.publishNameAvailable();
    case Status::Current: return l10n.publishNameCurrent();
    case Status::Unknown: return QString();
    case Status::Taken: return l10n.publishNameTaken();
    case Status::Reserved: return l10n.publishNameReserved();
    case Status::Blocked: return l10n.publishNameBlocked();
    case Status::Invalid: return l10n.publishNameInvalid();
  }
  return QString();
}

bool SiteNameController::refused() const {
  return status_ == Status::Taken || status_ == Status::Reserved || status_ == Status::Blocked ||
         status_ == Status::Invalid;
}

QString SiteNameController::name() const { return normalizeSiteName(text_); }

// Unknown is accepted, so a check that failed does not block the user; Current is not, as the name
// would stay the same.
bool SiteNameController::canSubmit() const {
  return (status_ == Status::Available || status_ == Status::Unknown) && isValidSiteName(name());
}

void SiteNameController::edit(const QString& text, int cursor, bool composing) {
  if (disposed_) return;
  const SiteNameEdit shown = formatSiteNameEdit(text, cursor, composing);
  setText(shown.text, shown.cursor);
  // Text still being composed is stored but starts no check; the first edit after the composition
  // does.
  if (!composing) textEdited();
}

void SiteNameController::useSuggestion() {
  if (disposed_ || !suggestion_) return;
  replaceText(*suggestion_);
  schedule(std::chrono::milliseconds(0), std::nullopt);
}

bool SiteNameController::showRefusal(const ApiException& error) {
  // Two kinds of error concern the name: name_unavailable, read as "taken" when it carries no
  // reason, and a 422 with an error on the name field. For others false is returned with the state
  // untouched, and the caller has to handle them.
  std::optional<QString> reason;
  if (error.hasCode("name_unavailable"))
    reason = textIn(error.body(), "reason").value_or(QStringLiteral("taken"));
  else if (error.statusCode() == 422 && error.fieldError(QStringLiteral("name")))
    reason = QStringLiteral("invalid");
  else
    return false;
  if (timer_) timer_->stop();
  ++generation_;  // a check in flight is dropped
  setStatus(statusOfReason(reason), usableSuggestion(textIn(error.body(), "suggestion")));
  return true;
}

void SiteNameController::dispose() {
  if (disposed_) return;
  // Deletion waits for the event loop, so this flag turns away the calls that still arrive until
  // then.
  disposed_ = true;
  timer_.reset();
  deleteLater();
}

void SiteNameController::setStatus(Status status, std::optional<QString> suggestion) {
  if (disposed_) return;
  if (status == status_ && suggestion == suggestion_) return;
  status_ = status;
  suggestion_ = std::move(suggestion);
  emit statusChanged();
  emitCanSubmit();
}

void SiteNameController::setText(const QString& text, int cursor) {
  if (text == text_ && cursor == cursor_) return;
  text_ = text;
  cursor_ = cursor;
  emit textChanged();
  emitCanSubmit();
}

// Both the text and the status decide canSubmit(), so both setters end here; canSubmitShown_ is
// the value last announced and filters out repeats.
void SiteNameController::emitCanSubmit() {
  const bool now = canSubmit();
  if (now == canSubmitShown_) return;
  canSubmitShown_ = now;
  emit canSubmitChanged();
}

void SiteNameController::textEdited() {
  if (text_ == lastSeen_) return;  // the caret alone moved
  lastSeen_ = text_;
  // From here on answer() no longer replaces the text with a name from the service.
  touched_ = true;
  schedule(kCheckDelay, std::nullopt);
}

void SiteNameController::schedule(std::chrono::milliseconds delay, std::optional<QString> query) {
  if (timer_) timer_->stop();
  // Raised before the early return below, so that going back to the current name also drops a
  // check in flight.
  const int generation = ++generation_;
  const QString now = name();
  if (current_ && now == *current_) {
    setStatus(Status::Current);
    return;
  }
  setStatus(Status::Checking);
  if (!timer_) timer_ = makeTimer();
  QPointer<SiteNameController> self(this);
  timer_->start(delay, false, [self, generation, now, query] {
    if (self && !self->disposed_) (void)self->runCheck(generation, now, query);
  });
}

QCoro::Task<> SiteNameController::runCheck(int generation, QString name, std::optional<QString> query) {
  // A given query is sent in place of the name, which then need not be valid. Empty text, or an
  // invalid name without a query, ends as Invalid with no request.
  const QString sent = query.value_or(name);
  if (sent.isEmpty() || (!query && !isValidSiteName(name))) {
    setStatus(Status::Invalid);
    co_return;
  }
  // The controller may be destroyed during the wait: self detects that, and the local copy of the
  // function stays alive in the coroutine.
  QPointer<SiteNameController> self(this);
  const CheckFunction check = check_;
  std::optional<SiteNameCheck> answered;
  std::optional<ApiException> refusal;
  bool failedOtherwise = false;
  try {
    QCoro::Task<SiteNameCheck> asking = check(sent);
    answered = co_await std::move(asking);
  } catch (const ApiException& error) {
    refusal = error;
  } catch (const std::exception& error) {
    qCDebug(lcChat) << "nom de site : vérification échouée" << error.what();
    failedOtherwise = true;
  }
  // If the user typed on while check 4 ran, generation_ is now 5 and the outcome of 4 is ignored.
  if (!self || self->disposed_ || generation != self->generation_) co_return;
  if (answered) self->answer(generation, name, *answered);
  else if (refusal) self->failed(&*refusal);
  else if (failedOtherwise) self->failed(nullptr);
}

void SiteNameController::answer(int generation, const QString& scheduledName, const SiteNameCheck& check) {
  // Only the first answer to an untouched start text may replace it, with the available name the
  // service returned or else with its suggestion. After an available answer the status is set at
  // once; a suggestion that came with a refusal gets a check of its own.
  if (adoptInitial_ && !touched_) {
    touched_ = true;
    std::optional<QString> adopted;
    if (check.available() && isValidSiteName(check.name().trimmed()))
      adopted = check.name().trimmed();
    else
      adopted = usableSuggestion(check.suggestion());
    if (adopted && *adopted != scheduledName) {
      replaceText(*adopted);
      if (check.available())
        setStatus(Status::Available);
      else
        schedule(std::chrono::milliseconds(0), std::nullopt);
      return;
    }
  }
  Q_UNUSED(generation);
  if (check.available())
    setStatus(Status::Available);
  else
    setStatus(statusOfReason(check.reason()), usableSuggestion(check.suggestion()));
}

void SiteNameController::failed(const ApiException* error) {
  // A refusal about the name sets its own status. Other failures say nothing about the name, so a
  // valid one becomes Unknown and can still be submitted.
  if (error && showRefusal(*error)) return;
  setStatus(isValidSiteName(name()) ? Status::Unknown : Status::Invalid);
}

std::optional<QString> SiteNameController::usableSuggestion(const std::optional<QString>& text) const {
  if (!text) return std::nullopt;
  const QString suggestion = text->trimmed();
  // An invalid suggestion could not be submitted, and one equal to the name in the field would
  // offer nothing new.
  if (!isValidSiteName(suggestion) || suggestion == normalizeSiteName(text_)) return std::nullopt;
  return suggestion;
}

void SiteNameController::replaceText(const QString& name) {
  // Set before the signals go out, so that a field echoing the new text through edit() is not
  // taken for typing.
  lastSeen_ = name;
  setText(name, int(name.size()));
  emit textReplaced();
}

}  // namespace tavro

#include "moc_site_name_controller.cpp"
