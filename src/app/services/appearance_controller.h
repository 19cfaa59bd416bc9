#pragma once
// The theme (automatic, light, dark) and the reply font: chosen in settings
// or taken from the account record, kept in "tavro.theme" and
// "tavro.reply_font" for the next start, and handed to the Theme singleton.
// QML singleton "AppearanceController".

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "models/user.h"

class QQmlEngine;
class QJSEngine;

namespace tavro {

class Preferences;
class ThemeController;

class AppearanceController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  /// "auto", "light" or "dark".
  Q_PROPERTY(QString theme READ themeKey NOTIFY themeChanged)
  /// "serif", "sans", "system" or "legible".
  Q_PROPERTY(QString replyFont READ replyFontKeyText NOTIFY replyFontChanged)

 public:
  /// Reads both preferences at once and applies them to `theme` (may be
  /// null). Installs the process-wide instance.
  explicit AppearanceController(Preferences& preferences, ThemeController* theme = nullptr, QObject* parent = nullptr);
  ~AppearanceController() override;

  static AppearanceController* instance();
  static AppearanceController* create(QQmlEngine*, QJSEngine*);

  ThemeChoice theme() const { return theme_; }
  ReplyFont replyFont() const { return replyFont_; }
  QString themeKey() const;
  QString replyFontKeyText() const;

  /// Notifies, then writes the preference; nothing when unchanged.
  void setTheme(ThemeChoice theme);
  void setReplyFont(ReplyFont font);
  /// The same by key; an unknown key is ignored.
  Q_INVOKABLE void setThemeKey(const QString& key);
  Q_INVOKABLE void setReplyFontKey(const QString& key);

  /// The account's appearance whenever the account record changes; nothing
  /// (a sign-out, or a record without one) keeps what is in effect.
  void setAccountAppearance(const std::optional<Appearance>& appearance);

 signals:
  void themeChanged();
  void replyFontChanged();
  /// Once after every change of either, for C++ listeners.
  void changed();

 private:
  void apply();
  /// A signal per value that differs from `before`, then `changed`.
  void publish(ThemeChoice themeBefore, ReplyFont fontBefore);

  Preferences& preferences_;
  QPointer<ThemeController> themeController_;
  ThemeChoice theme_ = ThemeChoice::auto_;
  ReplyFont replyFont_ = ReplyFont::serif;
};

}  // namespace tavro
