/*
 * Holds the fixed facts of each settings section and the size limits that choose the window's
 * form. Keys and icons come from a table read by enum value, titles from a switch over the
 * translations, so a new section needs an entry in both.
 */
#include "settings/settings_sections.h"

#include <algorithm>
#include <array>

#include "l10n/app_localizations.h"

namespace tavro::settings_rules {

namespace {

using SettingsSection::Section;

struct SectionInfo {
  const char* key;
  const char* icon;
};

// The standard hub, devices, card and group icons of the table are glyphs of
// our own set that read alike.
constexpr std::array<SectionInfo, SettingsSection::kCount> kSections{{
    {"profile", "person"},
    {"appearance", "contrast"},
    {"language", "globe"},
    {"capabilities", "sparkle"},
    {"connectors", "grid"},
    {"device", "monitor"},
    {"messaging", "chat"},
    {"account", "lock"},
    {"usage", "gauge"},
    {"billing", "table"},
    {"organization", "server"},
    {"data", "database"},
    {"support", "help"},
}};

}  // namespace

// The enum value is the index into the table, so the entries must keep the enum's order: device is
// 5 and finds "device" at index 5. at() throws for a value outside the table.
QString sectionKey(Section section) { return QString::fromLatin1(kSections.at(size_t(section)).key); }

std::optional<Section> sectionFromKey(const QString& key) {
  // The match is exact and case-sensitive; a key that is not in the table gives nothing.
  for (size_t i = 0; i < kSections.size(); ++i)
    if (key == QLatin1String(kSections[i].key)) return Section(i);
  return std::nullopt;
}

QString sectionIcon(Section section) { return QString::fromLatin1(kSections.at(size_t(section)).icon); }

QString sectionTitle(const AppLocalizations& l10n, Section section) {
  switch (section) {
    case Section::profile: return l10n.settingsProfile();
    case Section::appearance: return l10n.settingsAppearance();
    case Section::language: return l10n.languageTitle();
    case Section::capabilities: return l10n.settingsCapabilities();
    case Section::connectors: return l10n.settingsConnectors();
    case Section::device: return l10n.settingsDevice();
    case Section::messaging: return l10n.settingsMessaging();
    case Section::account: return l10n.settingsAccount();
    case Section::usage: return l10n.settingsUsage();
    case Section::billing: return l10n.settingsBilling();
    case Section::organization: return l10n.settingsOrganization();
    case Section::data: return l10n.settingsData();
    case Section::support: return l10n.settingsSupport();
  }
  return {};
}

// Both limits are inclusive and both must hold: 1000 by 560 gives the dialog, 1400 by 559 the
// page.
bool opensAsDialog(double windowWidth, double windowHeight) { return windowWidth >= 1000 && windowHeight >= 560; }

// Takes the inset of 24 off twice, then keeps the result within 480 to 680: a window 600 high
// gives 552, one 900 high gives 680.
double dialogHeight(double windowHeight) { return std::clamp(windowHeight - 2 * kDialogInset, 480.0, 680.0); }

bool twoPanes(double contentWidth) { return contentWidth >= 840; }

}  // namespace tavro::settings_rules

#include "moc_settings_sections.cpp"
