/*
 * Holds the theme and reply font in effect and keeps three places in step: the stored preferences,
 * the theme controller and the listeners. A change from settings or from the account replaces the
 * value, applies it to the theme controller and then emits signals. The first object constructed
 * becomes the process-wide instance that QML receives, so it must exist before QML asks for it.
 */
#include "services/appearance_controller.h"

#include <QJSEngine>
#include <utility>

#include "util/preferences.h"
#include "theme/theme_controller.h"

namespace tavro {

namespace {

const QString kThemeKey = QStringLiteral("tavro.theme");
const QString kReplyFontKey = QStringLiteral("tavro.reply_font");
AppearanceController* installedAppearance = nullptr;

}  // namespace

AppearanceController::AppearanceController(Preferences& preferences, ThemeController* theme, QObject* parent)
    : QObject(parent), preferences_(preferences), themeController_(theme) {
  if (const auto stored = preferences_.getString(kThemeKey))
    theme_ = fromKey<ThemeChoice>(*stored).value_or(ThemeChoice::auto_);
  if (const auto stored = preferences_.getString(kReplyFontKey))
    replyFont_ = replyFontFromKey(*stored).value_or(ReplyFont::serif);
  // A further object does not replace the installed one, and the destructor clears the pointer
  // only for the object that is installed.
  if (!installedAppearance) installedAppearance = this;
  apply();
}

AppearanceController::~AppearanceController() {
  if (installedAppearance == this) installedAppearance = nullptr;
}

AppearanceController* AppearanceController::instance() { return installedAppearance; }

AppearanceController* AppearanceController::create(QQmlEngine*, QJSEngine*) {
  if (!installedAppearance) qFatal("AppearanceController: QML asked for it before start-up made it");
  // Without C++ ownership the QML engine could delete an object it did not create.
  QJSEngine::setObjectOwnership(installedAppearance, QJSEngine::CppOwnership);
  return installedAppearance;
}

QString AppearanceController::themeKey() const { return QString::fromLatin1(keyView(theme_)); }

QString AppearanceController::replyFontKeyText() const { return replyFontKey(replyFont_); }

void AppearanceController::publish(ThemeChoice themeBefore, ReplyFont fontBefore) {
  if (theme_ != themeBefore) emit themeChanged();
  if (replyFont_ != fontBefore) emit replyFontChanged();
  emit changed();
}

void AppearanceController::setTheme(ThemeChoice theme) {
  if (theme == theme_) return;
  const ThemeChoice before = std::exchange(theme_, theme);
  // Applied before publishing, so listeners find the theme controller already updated.
  apply();
  // Passing the current font as its own previous value keeps replyFontChanged silent; only
  // themeChanged and changed are emitted.
  publish(before, replyFont_);
  preferences_.setString(kThemeKey, themeKey());
}

void AppearanceController::setReplyFont(ReplyFont font) {
  if (font == replyFont_) return;
  const ReplyFont before = std::exchange(replyFont_, font);
  apply();
  publish(theme_, before);
  preferences_.setString(kReplyFontKey, replyFontKeyText());
}

void AppearanceController::setThemeKey(const QString& key) {
  if (const auto theme = fromKey<ThemeChoice>(key)) setTheme(*theme);
}

void AppearanceController::setReplyFontKey(const QString& key) {
  if (const auto font = replyFontFromKey(key)) setReplyFont(*font);
}

void AppearanceController::setAccountAppearance(const std::optional<Appearance>& appearance) {
  if (!appearance) return;
  // Must be computed before the exchanges below overwrite the old values.
  const bool differs = appearance->theme() != theme_ || appearance->replyFont() != replyFont_;
  const ThemeChoice themeBefore = std::exchange(theme_, appearance->theme());
  const ReplyFont fontBefore = std::exchange(replyFont_, appearance->replyFont());
  // Written even when nothing differs, so a value in effect only by default is stored as well.
  // Here the preferences are saved before the signals, unlike in the setters.
  preferences_.setString(kThemeKey, themeKey());
  preferences_.setString(kReplyFontKey, replyFontKeyText());
  if (!differs) return;
  apply();
  publish(themeBefore, fontBefore);
}

void AppearanceController::apply() {
  // The theme controller is optional and may be destroyed earlier; the choice is then still kept,
  // stored and announced.
  if (!themeController_) return;
  themeController_->setMode(themeKey());
  themeController_->setReplyFont(replyFont_);
}

}  // namespace tavro

#include "moc_appearance_controller.cpp"
