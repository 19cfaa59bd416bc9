/*
 * Turns the string keys used by the page into enum values, applies them to the running interface
 * and passes them on to the account. Each key goes through one parser, so a choice is handled only
 * when the key names a known theme or font. A choice reaches the local appearance controller first
 * and the session second, and either one may be absent. Labels are built on demand from the
 * current localizations, and a language change only signals that they must be read again.
 */
#include "settings/appearance_section_controller.h"

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/appearance_controller.h"
#include "services/session_controller.h"
#include "models/enum_keys.h"
#include "settings/settings_controller.h"
#include "theme/tavro_colors.h"
#include "theme/tavro_text.h"

namespace tavro {

namespace {

// Gives nullopt for a key that names no value of E, and each caller decides what that means.
template <class E>
std::optional<E> choiceOf(const QString& key) {
  // The view passed on borrows these bytes, so only the enum value may leave this function.
  const std::string text = key.toStdString();
  return fromKey<E>(std::string_view(text));
}

}  // namespace

AppearanceSectionController::AppearanceSectionController(QObject* parent) : QObject(parent) {
  // Connected only if the host exists at this point; it is not looked for again later.
  if (L10n* host = L10n::instance())
    connect(host, &L10n::languageChanged, this, &AppearanceSectionController::labelsChanged);
}

QStringList AppearanceSectionController::themeLabels() const {
  QStringList labels;
  for (const QString& key : themes()) labels << themeLabel(key);
  return labels;
}

QStringList AppearanceSectionController::fontLabels() const {
  QStringList labels;
  for (const QString& key : fonts()) labels << fontLabel(key);
  return labels;
}

void AppearanceSectionController::setSession(SessionController* session) {
  if (session_ == session) return;
  session_ = session;
  emit sessionChanged();
}

void AppearanceSectionController::chooseTheme(const QString& key) {
  const std::optional<ThemeChoice> theme = choiceOf<ThemeChoice>(key);
  // An unknown key changes nothing, neither here nor in the account.
  if (!theme) return;
  if (AppearanceController* appearance = AppearanceController::instance()) appearance->setTheme(*theme);
  // Sent even when unchanged here: the account may hold another value.
  if (session_) (void)session_->saveAppearance(*theme, std::nullopt);
}

void AppearanceSectionController::chooseFont(const QString& key) {
  const std::optional<ReplyFont> font = choiceOf<ReplyFont>(key);
  if (!font) return;
  if (AppearanceController* appearance = AppearanceController::instance()) appearance->setReplyFont(*font);
  // The theme is passed as nullopt because only the font was chosen; chooseTheme does the reverse.
  if (session_) (void)session_->saveAppearance(std::nullopt, *font);
}

QString AppearanceSectionController::themeLabel(const QString& key) const {
  const std::optional<ThemeChoice> theme = choiceOf<ThemeChoice>(key);
  return theme ? tavro::themeLabel(AppLocalizations::of(), *theme) : QString();
}

QString AppearanceSectionController::fontLabel(const QString& key) const {
  const std::optional<ReplyFont> font = choiceOf<ReplyFont>(key);
  return font ? replyFontLabel(AppLocalizations::of(), *font) : QString();
}

QFont AppearanceSectionController::readingFont(const QString& key, double size) const {
  // Unlike the labels, which become empty for an unknown key, a font must be returned, so serif
  // stands in.
  const ReplyFont font = choiceOf<ReplyFont>(key).value_or(ReplyFont::serif);
  // Only the font is taken from the style, so the colour can be left invalid.
  return TavroText::reading(QColor(), font, size).font();
}

QVariantMap AppearanceSectionController::palette(bool dark) {
  // Chosen by the argument alone, so a dark card stays dark while the interface is light.
  const TavroColors& c = dark ? TavroColors::dark() : TavroColors::light();
  return {{QStringLiteral("background"), c.background},
          {QStringLiteral("surface"), c.surface},
          {QStringLiteral("accent"), c.accent},
          {QStringLiteral("accentSoft"), c.accentSoft},
          {QStringLiteral("inkMuted"), c.inkMuted}};
}

}  // namespace tavro

#include "moc_appearance_section_controller.cpp"
