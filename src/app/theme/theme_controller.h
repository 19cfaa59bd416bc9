#pragma once
// The theme in force, for every view: the colour set (animated over 200 ms
// when it changes), the text styles and the reply font. QML singleton "Theme".

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

#include "theme/system_color_scheme.h"
#include "theme/tavro_theme.h"

class QQmlEngine;
class QJSEngine;

namespace tavro {

class ThemeController : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Theme)
  QML_SINGLETON

  /// "auto" (follows the desktop), "light" or "dark".
  Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
  /// Key of the reply font: "serif", "sans", "system" or "legible".
  Q_PROPERTY(QString replyFont READ replyFontKeyText WRITE setReplyFontKey NOTIFY replyFontChanged)
  /// Key of the font replies are set in right now: the chosen one once a
  /// theme change has blended halfway (a font does not blend).
  Q_PROPERTY(QString shownReplyFont READ shownReplyFontKeyText NOTIFY shownReplyFontChanged)
  /// The brightness in effect.
  Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
  /// Negative tracking of display and serif type (off for Arabic).
  Q_PROPERTY(bool tightLetterSpacing READ tightLetterSpacing WRITE setTightLetterSpacing NOTIFY stylesChanged)
  /// Length of the colour blend of a theme change, in ms.
  Q_PROPERTY(int animationDuration READ animationDuration WRITE setAnimationDuration NOTIFY animationDurationChanged)

  // The sixteen colours, as they blend.
  Q_PROPERTY(QColor background READ background NOTIFY colorsChanged)
  Q_PROPERTY(QColor surface READ surface NOTIFY colorsChanged)
  Q_PROPERTY(QColor surfaceMuted READ surfaceMuted NOTIFY colorsChanged)
  Q_PROPERTY(QColor ink READ ink NOTIFY colorsChanged)
  Q_PROPERTY(QColor inkMuted READ inkMuted NOTIFY colorsChanged)
  Q_PROPERTY(QColor line READ line NOTIFY colorsChanged)
  Q_PROPERTY(QColor accent READ accent NOTIFY colorsChanged)
  Q_PROPERTY(QColor accentInk READ accentInk NOTIFY colorsChanged)
  Q_PROPERTY(QColor accentSoft READ accentSoft NOTIFY colorsChanged)
  Q_PROPERTY(QColor onAccent READ onAccent NOTIFY colorsChanged)
  Q_PROPERTY(QColor warm READ warm NOTIFY colorsChanged)
  Q_PROPERTY(QColor success READ success NOTIFY colorsChanged)
  Q_PROPERTY(QColor danger READ danger NOTIFY colorsChanged)
  Q_PROPERTY(QColor shadow READ shadow NOTIFY colorsChanged)
  Q_PROPERTY(QColor scrim READ scrim NOTIFY colorsChanged)
  Q_PROPERTY(QColor paper READ paper NOTIFY colorsChanged)

 public:
  // No default argument: with one, Qt 6.4 builds its own instance and ignores create().
  explicit ThemeController(QObject* parent);

  /// The instance made at start-up; views never own it.
  static ThemeController* instance();
  static ThemeController* create(QQmlEngine*, QJSEngine*);

  QString mode() const { return mode_; }
  void setMode(const QString& mode);
  ReplyFont replyFont() const { return replyFont_; }
  QString replyFontKeyText() const { return replyFontKey(replyFont_); }
  void setReplyFont(ReplyFont font);
  void setReplyFontKey(const QString& key);
  ReplyFont shownReplyFont() const { return shownReplyFont_; }
  QString shownReplyFontKeyText() const { return replyFontKey(shownReplyFont_); }
  bool dark() const { return theme_.brightness == Brightness::dark; }
  bool tightLetterSpacing() const;
  void setTightLetterSpacing(bool tight);
  int animationDuration() const { return animationDuration_; }
  void setAnimationDuration(int ms);

  SystemColorScheme& systemScheme() { return system_; }
  /// The theme of the brightness in effect (not blended).
  const TavroThemeData& theme() const { return theme_; }
  /// The colours as shown right now (blended while a change animates).
  const TavroColors& colors() const { return shown_; }
  /// The blend of a theme change; tests step it by hand.
  QAbstractAnimation& blend() { return animation_; }

  QColor background() const { return shown_.background; }
  QColor surface() const { return shown_.surface; }
  QColor surfaceMuted() const { return shown_.surfaceMuted; }
  QColor ink() const { return shown_.ink; }
  QColor inkMuted() const { return shown_.inkMuted; }
  QColor line() const { return shown_.line; }
  QColor accent() const { return shown_.accent; }
  QColor accentInk() const { return shown_.accentInk; }
  QColor accentSoft() const { return shown_.accentSoft; }
  QColor onAccent() const { return shown_.onAccent; }
  QColor warm() const { return shown_.warm; }
  QColor success() const { return shown_.success; }
  QColor danger() const { return shown_.danger; }
  QColor shadow() const { return shown_.shadow; }
  QColor scrim() const { return shown_.scrim; }
  QColor paper() const { return shown_.paper; }

  Q_INVOKABLE QFont displayFont(double size) const;
  Q_INVOKABLE QFont serifFont(double size, int weight = 500, bool italic = false) const;
  Q_INVOKABLE QFont monoFont(double size) const;
  Q_INVOKABLE QFont readingFont(double size = 16.5) const;
  /// Interface type in "Geist" at a size and weight.
  Q_INVOKABLE QFont uiFont(double size, int weight = 400) const;

 signals:
  void modeChanged();
  void replyFontChanged();
  void shownReplyFontChanged();
  void darkChanged();
  void colorsChanged();
  void stylesChanged();
  void animationDurationChanged();

 private:
  void rebuild();
  void showBlend(double t);

  QString mode_ = QStringLiteral("auto");
  ReplyFont replyFont_ = ReplyFont::serif;
  ReplyFont shownReplyFont_ = ReplyFont::serif;
  ReplyFont fromReplyFont_ = ReplyFont::serif;
  int animationDuration_ = 200;
  SystemColorScheme system_;
  TavroThemeData theme_;
  TavroColors shown_;
  TavroColors from_;
  QVariantAnimation animation_;
};

}  // namespace tavro
