/*
 * Keeps the profile form in step with three things: the account it is first filled from, the
 * drafts that outlive the page, and the last saved values. Filling happens once, when the first
 * session is set, and drafts are laid over it afterwards, whichever of the two setters is called
 * first. Each edit is cut to its limit, compared with the saved values and stored as a draft or
 * dropped. A save works on a snapshot, so typing during the request stays an unsaved change.
 */
#include "settings/profile_section_controller.h"

#include <QRegularExpression>

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "services/session_controller.h"
#include "services/settings_drafts.h"
#include "l10n/count_format.h"

namespace tavro {

namespace {

// The order matters: restoreDraft and keepDraft pair these names by index with their own arrays of
// members and limits.
const QStringList& profileFields() {
  static const QStringList fields{QStringLiteral("name"), QStringLiteral("display_name"), QStringLiteral("occupation"),
                                  QStringLiteral("preferences")};
  return fields;
}

// At most `max` UTF-16 units, never half of a surrogate pair.
QString cutProfileField(const QString& value, int max) {
  if (value.size() <= max) return value;
  int end = max;
  // With max 80 and a high surrogate at index 79, the cut moves to 79, leaving out the whole pair.
  if (end > 0 && value.at(end - 1).isHighSurrogate()) --end;
  return value.left(end);
}

}  // namespace

ProfileSectionController::ProfileSectionController(QObject* parent) : QObject(parent) {
  // The hint and the counter are worded in the interface language.
  if (L10n* host = L10n::instance())
    connect(host, &L10n::languageChanged, this, &ProfileSectionController::fieldsChanged);
}

void ProfileSectionController::setSession(SessionController* session) {
  if (session_ == session) return;
  session_ = session;
  if (session_ && !filled_) {
    // Read once: a later refresh of the account does not refill the form.
    filled_ = true;
    // Without a user the fields stay empty, yet the form still counts as filled.
    if (const std::optional<User>& user = session_->user()) {
      name_ = cutProfileField(user->name(), kNameMax);
      displayName_ = cutProfileField(user->displayName().value_or(QString()), kDisplayNameMax);
      occupation_ = cutProfileField(user->occupation().value_or(QString()), kOccupationMax);
      preferences_ = cutProfileField(user->preferences().value_or(QString()), kPreferencesMax);
    }
    // The baseline is taken before the drafts come back, so a restored draft shows as a difference
    // from the account.
    saved_ = values();
    restoreDraft();
    emit fieldsChanged();
  }
  emit sessionChanged();
}

void ProfileSectionController::setDrafts(SettingsDrafts* drafts) {
  if (drafts_ == drafts) return;
  drafts_ = drafts;
  emit draftsChanged();
  // Covers drafts that arrive after the session. Before the fill nothing is restored, because the
  // account's values would overwrite it.
  if (filled_ && !restored_) {
    restoreDraft();
    emit fieldsChanged();
  }
}

// Once the form is filled from the account, the fields typed before and not
// saved come back over it.
void ProfileSectionController::restoreDraft() {
  // A null store does not use up the single restore, so a store set later still works.
  if (!drafts_ || restored_) return;
  restored_ = true;
  const int maxima[] = {kNameMax, kDisplayNameMax, kOccupationMax, kPreferencesMax};
  QString* fields[] = {&name_, &displayName_, &occupation_, &preferences_};
  for (int i = 0; i < 4; ++i) {
    const QString key = QStringLiteral("profile/") + profileFields().at(i);
    // A stored draft is cut again, so the field limits hold whatever the store returns.
    if (drafts_->has(key)) *fields[i] = cutProfileField(drafts_->text(key), maxima[i]);
  }
}

// A field that differs from the last save is kept as typed; one that is back
// to it (or saved) is dropped.
void ProfileSectionController::keepDraft() {
  // Until the restore has happened the store may hold text not yet shown, and comparing now could
  // drop it.
  if (!drafts_ || !restored_) return;
  const QMap<QString, QString> now = values();
  const QString* fields[] = {&name_, &displayName_, &occupation_, &preferences_};
  for (int i = 0; i < 4; ++i) {
    const QString& name = profileFields().at(i);
    const QString key = QStringLiteral("profile/") + name;
    // The comparison is trimmed but the text is kept as typed: "Ann " against a saved "Ann" drops
    // the draft, while "Anna " is kept with its space.
    if (now.value(name) == saved_.value(name))
      drafts_->drop(key);
    else
      drafts_->keep(key, *fields[i]);
  }
}

void ProfileSectionController::setField(QString& field, const QString& value, int max) {
  // If a full 120-unit name gets one more character, the cut text equals the field but not the
  // input, so the signal is still sent.
  const QString cut = cutProfileField(value, max);
  // Always notify when the input was cut, so the view takes the cut text back.
  if (field == cut && cut == value) return;
  field = cut;
  keepDraft();
  emit fieldsChanged();
}

void ProfileSectionController::setName(const QString& value) { setField(name_, value, kNameMax); }
void ProfileSectionController::setDisplayName(const QString& value) { setField(displayName_, value, kDisplayNameMax); }
void ProfileSectionController::setOccupation(const QString& value) { setField(occupation_, value, kOccupationMax); }
void ProfileSectionController::setPreferences(const QString& value) { setField(preferences_, value, kPreferencesMax); }

QString ProfileSectionController::displayNameHint() const {
  static const QRegularExpression spaces(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
  // For " Ann Lee" this gives "Ann"; for a blank name the list is empty and value(0) returns an
  // empty string.
  const QString first = name_.trimmed().split(spaces, Qt::SkipEmptyParts).value(0);
  return first.isEmpty() ? AppLocalizations::of().profileDisplayNameHint() : first;
}

QString ProfileSectionController::counter() const {
  const QString language = L10n::instance() ? L10n::instance()->language() : QStringLiteral("en");
  // Counts the untrimmed text in UTF-16 units, the same measure used for cutting, so the counter
  // can reach but not pass the maximum.
  return formatCounter(preferences_.size(), kPreferencesMax, language);
}

QMap<QString, QString> ProfileSectionController::values() const {
  return {{QStringLiteral("name"), name_.trimmed()},
          {QStringLiteral("display_name"), displayName_.trimmed()},
          {QStringLiteral("occupation"), occupation_.trimmed()},
          {QStringLiteral("preferences"), preferences_.trimmed()}};
}

Json ProfileSectionController::requestBody(const QMap<QString, QString>& values) {
  Json body = Json::object();
  for (const QString& field : profileFields()) {
    const QString value = values.value(field);
    // The name is sent as a string even when empty; the other fields become null, so each of the
    // four keys is present in every body.
    if (field == QLatin1String("name") || !value.isEmpty())
      body[field.toStdString()] = value.toStdString();
    else
      body[field.toStdString()] = nullptr;
  }
  return body;
}

void ProfileSectionController::save() {
  if (saving_) return;
  (void)saveTask();
}

QCoro::Task<> ProfileSectionController::saveTask() {
  errors_.clear();
  if (name_.trimmed().isEmpty()) errors_.insert(QStringLiteral("name"), AppLocalizations::of().validationNameRequired());
  emit errorsChanged();
  if (!errors_.isEmpty() || !session_) co_return;
  // This copy is both what is sent and what later becomes the baseline; the fields may change
  // during the request.
  const QMap<QString, QString> sending = values();
  saving_ = true;
  emit savingChanged();
  QPointer<ProfileSectionController> self(this);
  // Saved, a field is no draft any more, even if the page went meanwhile.
  QPointer<SettingsDrafts> drafts = drafts_;
  QCoro::Task<> call = session_->updateProfile(requestBody(sending));
  try {
    co_await std::move(call);
    if (drafts)
      for (const QString& field : profileFields()) {
        const QString key = QStringLiteral("profile/") + field;
        // A draft goes only if it still matches what was sent, so text typed during the request
        // survives.
        if (drafts->has(key) && drafts->text(key).trimmed() == sending.value(field)) drafts->drop(key);
      }
    if (!self) co_return;
    // Taken from the snapshot, not the current fields, so later edits still count as dirty.
    saved_ = sending;
    // Compares the current fields with the new baseline and stores those that moved on meanwhile.
    self->keepDraft();
    emit fieldsChanged();
    NoticeController::instance()->inform(AppLocalizations::of().profileSaved());
  } catch (const ApiException& error) {
    if (!self) co_return;
    // A refusal that ends the session gets no text or notice from this page.
    if (!error.endsSession()) {
      for (const QString& field : profileFields())
        if (const std::optional<QString> text = error.fieldError(field)) errors_.insert(field, *text);
      // A notice is used only when the refusal named none of the four fields; otherwise the texts
      // appear under them.
      if (errors_.isEmpty())
        NoticeController::instance()->reportRefusal(
            error, [](const ApiException& refused) { return AppLocalizations::of().saveFailed(refused.message()); });
      else
        emit errorsChanged();
    }
  } catch (...) {
    // Other exceptions are passed on, but the flag is lowered first, or save() would ignore every
    // later call.
    if (self) {
      saving_ = false;
      emit self->savingChanged();
    }
    throw;
  }
  // Reached after success or a handled refusal, and only while the controller exists, as both
  // paths return early when it is gone.
  saving_ = false;
  emit savingChanged();
}

}  // namespace tavro

#include "moc_profile_section_controller.cpp"
