#pragma once
// The sections of the settings window, their titles and keys, and the size
// rules of its two forms (a dialog over a large main window, else a page)
// and of its layout (a list beside the page, else the list alone).

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tavro {

class AppLocalizations;

namespace SettingsSection {
Q_NAMESPACE
QML_NAMED_ELEMENT(SettingsSection)
/// In the order of the list; the value is the index.
enum Section {
  profile,
  appearance,
  language,
  capabilities,
  connectors,
  device,
  messaging,
  account,
  usage,
  billing,
  organization,
  data,
  support,
};
Q_ENUM_NS(Section)
inline constexpr int kCount = int(support) + 1;
}  // namespace SettingsSection

namespace settings_rules {

/// The section's name ("profile", "billing"…): element keys and stand-ins.
QString sectionKey(SettingsSection::Section section);
/// The section named so, or nothing.
std::optional<SettingsSection::Section> sectionFromKey(const QString& key);
/// The glyph of its row.
QString sectionIcon(SettingsSection::Section section);
/// The title of its row, page and pane.
QString sectionTitle(const AppLocalizations& l10n, SettingsSection::Section section);

/// A main window this large opens the dialog, else the page.
bool opensAsDialog(double windowWidth, double windowHeight);
/// The dialog's content height in a main window this high.
double dialogHeight(double windowHeight);
inline constexpr double kDialogWidth = 900;
inline constexpr double kDialogInset = 24;
/// Content this wide shows the list beside the page.
bool twoPanes(double contentWidth);
/// The list's width beside the page.
inline double listWidth(bool dialog) { return dialog ? 290 : 330; }
/// The widest a page's column grows.
inline constexpr double kPageColumnWidth = 640;

}  // namespace settings_rules
}  // namespace tavro
