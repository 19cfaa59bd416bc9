#pragma once
// Whether the desktop asks for dark colours. Qt 6.4 has no colour-scheme API,
// so this follows the desktop portal's setting over the session bus, and
// without one reads the GTK theme name and the palette.

#include <QObject>
#include <optional>

#include "theme/portal_color_scheme.h"

namespace tavro {

class SystemColorScheme : public QObject {
  Q_OBJECT

 public:
  explicit SystemColorScheme(QObject* parent = nullptr);

  /// A fixed answer first, then the portal's, then `readsDark`.
  bool prefersDark() const;
  /// For tests: a fixed answer, or nothing to read the desktop again.
  void setOverride(std::optional<bool> dark);
  /// The portal followed (on the session bus from the start; tests give their own).
  PortalColorScheme& portal() { return portal_; }

  /// The rule on given inputs: GTK_THEME ending in ":dark" wins, then the
  /// lightness of the window colour of the desktop's palette.
  static bool readsDark(const QString& gtkTheme, int windowLightness);

 signals:
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::optional<bool> override_;
  PortalColorScheme portal_;
};

}  // namespace tavro
