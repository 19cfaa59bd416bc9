/*
 * Keeps one theme object for C++ and QML alike and blends its colours from the old set to the new.
 * A setter drops a value that changes nothing, stores a new one and, where the look depends on it,
 * calls rebuild(), as does a change of the desktop scheme. rebuild() swaps theme_ at once, while
 * shown_ and shownReplyFont_, which views read, follow through showBlend() as the animation runs.
 */
#include "theme/theme_controller.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace tavro {

namespace {
QPointer<ThemeController> gTheme;
}

ThemeController::ThemeController(QObject* parent) : QObject(parent) {
  // The first instance registers itself; the QPointer clears when it is destroyed, so instance()
  // can then make another.
  if (!gTheme) gTheme = this;
  theme_ = buildTavroTheme(system_.prefersDark() ? Brightness::dark : Brightness::light, replyFont_);
  shown_ = theme_.colors;
  animation_.setStartValue(0.0);
  animation_.setEndValue(1.0);
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { showBlend(v.toDouble()); });
  connect(&system_, &SystemColorScheme::changed, this, &ThemeController::rebuild);
}

ThemeController* ThemeController::instance() {
  if (!gTheme) gTheme = new ThemeController(QCoreApplication::instance());
  return gTheme;
}

ThemeController* ThemeController::create(QQmlEngine*, QJSEngine*) {
  ThemeController* theme = instance();
  QQmlEngine::setObjectOwnership(theme, QQmlEngine::CppOwnership);
  return theme;
}

void ThemeController::setMode(const QString& mode) {
  // Other text, an empty one included, falls back to "auto", so setting it while already in "auto"
  // emits nothing.
  const QString m = (mode == QLatin1String("light") || mode == QLatin1String("dark")) ? mode : QStringLiteral("auto");
  if (m == mode_) return;
  mode_ = m;
  emit modeChanged();
  rebuild();
}

void ThemeController::setReplyFont(ReplyFont font) {
  if (font == replyFont_) return;
  replyFont_ = font;
  emit replyFontChanged();
  rebuild();
}

void ThemeController::setReplyFontKey(const QString& key) { setReplyFont(replyFontFromKey(key).value_or(ReplyFont::serif)); }

bool ThemeController::tightLetterSpacing() const { return TavroText::tightLetterSpacing(); }

void ThemeController::setTightLetterSpacing(bool tight) {
  if (tight == TavroText::tightLetterSpacing()) return;
  // Set before the themes are built again, so their styles take it.
  TavroText::setTightLetterSpacing(tight);
  rebuild();
  // rebuild() compares only colours and reply font, so a change of spacing alone needs this signal
  // to reach the views.
  emit stylesChanged();
}

void ThemeController::setAnimationDuration(int ms) {
  if (ms == animationDuration_) return;
  animationDuration_ = ms;
  emit animationDurationChanged();
}

void ThemeController::rebuild() {
  const bool wantDark = mode_ == QLatin1String("dark") || (mode_ == QLatin1String("auto") && system_.prefersDark());
  const bool wasDark = dark();
  // The colours on screen, not the old target: a blend cut short halfway goes on from there
  // without a jump.
  const TavroColors before = shown_;
  theme_ = buildTavroTheme(wantDark ? Brightness::dark : Brightness::light, replyFont_);
  // dark() reads theme_, already replaced here, so listeners get the new value although the
  // colours have yet to blend.
  if (wasDark != wantDark) emit darkChanged();
  if (before == theme_.colors && shownReplyFont_ == theme_.replyFont) return;
  animation_.stop();
  from_ = before;
  fromReplyFont_ = shownReplyFont_;
  if (animationDuration_ <= 0) {
    showBlend(1.0);
    return;
  }
  animation_.setDuration(animationDuration_);
  // Starting can report 0.0 at once, so from_ and fromReplyFont_ must be set by now.
  animation_.start();
}

void ThemeController::showBlend(double t) {
  const TavroColors colors = from_.lerp(theme_.colors, t);
  if (!(colors == shown_)) {
    shown_ = colors;
    emit colorsChanged();
  }
  const ReplyFont font = lerpReplyFont(fromReplyFont_, theme_.replyFont, t);
  if (font != shownReplyFont_) {
    shownReplyFont_ = font;
    emit shownReplyFontChanged();
  }
}

QFont ThemeController::displayFont(double size) const { return TavroText::display(shown_.ink, size).font(); }

QFont ThemeController::serifFont(double size, int weight, bool italic) const {
  return TavroText::serif(shown_.ink, size, weight, italic).font();
}

QFont ThemeController::monoFont(double size) const { return TavroText::mono(size).font(); }

QFont ThemeController::readingFont(double size) const {
  return TavroText::reading(shown_.ink, shownReplyFont_, size).font();
}

QFont ThemeController::uiFont(double size, int weight) const {
  TextStyle s;
  s.family = QStringLiteral("Geist");
  s.size = size;
  s.weight = weight;
  return s.font();
}

}  // namespace tavro

#include "moc_theme_controller.cpp"
