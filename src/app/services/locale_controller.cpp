/*
 * Works out which language the interface uses from three inputs: the stored choice, the account's
 * language and the system's locales. `select` and `setAccountLocale` change an input and then go
 * through `publish`, which compares the results with the last published values, emits what differs
 * and refreshes the picker's rows. The first controller built also serves as the process-wide
 * instance that QML receives.
 */
#include "services/locale_controller.h"

#include <QJSEngine>
#include <QLocale>

#include "l10n/app_localizations.h"
#include "l10n/languages.h"
#include "util/preferences.h"

namespace tavro {

namespace {

const QString kLocaleKey = QStringLiteral("tavro.locale");
const QString kAuto = QStringLiteral("auto");
LocaleController* installedLocale = nullptr;

bool isLanguageCode(const QString& code) { return supportedLanguageCodes().contains(code); }

}  // namespace

// A code missing from the table comes back unchanged, so the caller still has something to show.
QString ownLanguageName(const QString& code) {
  for (const LanguageName& entry : languageNames())
    if (entry.code == code) return entry.name;
  return code;
}

LocaleController::LocaleController(Preferences& preferences, PlatformLocales platformLocales, QObject* parent)
    : QObject(parent),
      preferences_(preferences),
      platformLocales_(std::move(platformLocales)),
      options_(new LanguageOptionListModel(this)) {
  if (!platformLocales_) platformLocales_ = [] { return QLocale::system().uiLanguages(); };
  const std::optional<QString> stored = preferences_.getString(kLocaleKey);
  // An unsupported stored value is ignored, not rewritten: `choice_` stays empty and the account's
  // language can apply.
  if (stored && (*stored == kAuto || isLanguageCode(*stored))) choice_ = *stored;
  // The baselines are taken before anything listens, so the first `publish` reports real
  // differences only.
  publishedSelected_ = selectedCode();
  publishedLanguage_ = language();
  options_->reset(optionList());
  if (!installedLocale) installedLocale = this;
}

LocaleController::~LocaleController() {
  // A second controller never took the slot, so its end must not empty it.
  if (installedLocale == this) installedLocale = nullptr;
}

LocaleController* LocaleController::instance() { return installedLocale; }

LocaleController* LocaleController::create(QQmlEngine*, QJSEngine*) {
  if (!installedLocale) qFatal("LocaleController: QML asked for it before start-up made it");
  // Without this the QML engine could take ownership and delete an object that C++ code owns.
  QJSEngine::setObjectOwnership(installedLocale, QJSEngine::CppOwnership);
  return installedLocale;
}

// "auto" and no choice differ: with the account at "fr", "auto" gives nothing, while an empty
// `choice_` gives "fr".
std::optional<QString> LocaleController::selected() const {
  if (choice_ == kAuto) return std::nullopt;
  if (choice_) return choice_;
  return accountLocale_;
}

QString LocaleController::systemLanguage() const { return resolveLanguage(platformLocales_()); }

// The argument of `value_or` is evaluated first, so the system's locales are read even when a
// language is selected.
QString LocaleController::language() const { return selected().value_or(systemLanguage()); }

QList<LanguageOption> LocaleController::optionList() const {
  const QString chosen = selectedCode();
  QList<LanguageOption> out{{QString(), ownLanguageName(systemLanguage()), chosen.isEmpty()}};
  for (const LanguageName& entry : languageNames()) out.append({entry.code, entry.name, entry.code == chosen});
  return out;
}

void LocaleController::publish() {
  // Each baseline is updated before its signal, so a slot that leads back into `publish` doesn't
  // emit the same change again.
  if (QString selected = selectedCode(); selected != publishedSelected_) {
    publishedSelected_ = std::move(selected);
    emit selectedChanged();
  }
  if (QString now = language(); now != publishedLanguage_) {
    publishedLanguage_ = std::move(now);
    emit languageChanged();
  }
  options_->assign(optionList());
  emit changed();
}

void LocaleController::select(const QString& code) {
  const QString next = isLanguageCode(code) ? code : kAuto;
  // An empty `choice_` differs from "auto", so a first `select("")` is stored and emits `changed`,
  // even if the selected code stays empty.
  if (choice_ == next) return;
  choice_ = next;
  preferences_.setString(kLocaleKey, next);
  publish();
}

void LocaleController::setAccountLocale(const std::optional<QString>& code) {
  const std::optional<QString> next = code && isLanguageCode(*code) ? code : std::nullopt;
  if (next == accountLocale_) return;
  const std::optional<QString> before = selected();
  accountLocale_ = next;
  // With "en" chosen here, an account language going from nothing to "fr" is remembered, but
  // `selected` stays "en" and nobody is notified.
  if (selected() != before) publish();
}


QString LocaleController::settingLabel(AppLocalizations* l10n) const {
  if (!l10n) return {};
  return languageSettingLabel(*l10n, *this);
}

QString languageSettingLabel(const AppLocalizations& l10n, const LocaleController& locale) {
  const std::optional<QString> selected = locale.selected();
  return selected ? ownLanguageName(*selected) : l10n.languageAutomatic();
}

}  // namespace tavro

#include "moc_locale_controller.cpp"
