#pragma once
// Whether the desktop asks for dark colours. Qt 6.4 has no colour-scheme API,
// so this reads the desktop's own setting where there is one.

#include <QObject>
#include <optional>

namespace tavro {

class SystemColorScheme : public QObject {
  Q_OBJECT

 public:
  explicit SystemColorScheme(QObject* parent = nullptr);

  bool prefersDark() const;
  /// For tests: a fixed answer, or nothing to read the desktop again.
  void setOverride(std::optional<bool> dark);

  /// The rule on given inputs: GTK_THEME ending in ":dark" wins, then the
  /// lightness of the window colour of the desktop's palette.
  static bool readsDark(const QString& gtkTheme, int windowLightness);

 signals:
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::optional<bool> override_;
};

}  // namespace tavro
