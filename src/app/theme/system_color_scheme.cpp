/*
 * Answers whether dark colours are wanted, working the answer out anew on each call instead of
 * storing it. Portal changes and application palette changes both end in changed(), which means
 * "ask again" and not that the answer has flipped. While an override is set, both sources stay
 * silent.
 */
#include "theme/system_color_scheme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace tavro {

SystemColorScheme::SystemColorScheme(QObject* parent) : QObject(parent) {
  if (qApp) qApp->installEventFilter(this);
  connect(&portal_, &PortalColorScheme::changed, this, [this] {
    if (!override_) emit changed();
  });
  // After the connection above, so that a change reported from here on is heard.
  portal_.watchSessionBus();
}

bool SystemColorScheme::readsDark(const QString& gtkTheme, int windowLightness) {
  if (gtkTheme.endsWith(QLatin1String(":dark"), Qt::CaseInsensitive)) return true;
  if (!gtkTheme.isEmpty() && gtkTheme.contains(QLatin1String("-dark"), Qt::CaseInsensitive)) return true;
  // A negative lightness means there is no palette to judge by, and reads as light.
  return windowLightness >= 0 && windowLightness < 128;
}

bool SystemColorScheme::prefersDark() const {
  if (override_) return *override_;
  if (const std::optional<bool> asked = portal_.prefersDark()) return *asked;
  // Without a GUI application there is no palette to ask.
  const int lightness = qobject_cast<QGuiApplication*>(qApp)
                            ? QGuiApplication::palette().color(QPalette::Window).lightness()
                            : -1;
  return readsDark(qEnvironmentVariable("GTK_THEME"), lightness);
}

void SystemColorScheme::setOverride(std::optional<bool> dark) {
  if (override_ == dark) return;
  override_ = dark;
  emit changed();
}

bool SystemColorScheme::eventFilter(QObject* watched, QEvent* event) {
  if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !override_) emit changed();
  return QObject::eventFilter(watched, event);
}

}  // namespace tavro

#include "moc_system_color_scheme.cpp"
