#pragma once
// One card of the settings window's section list: its rows, each a section
// with its glyph, title and the value shown at its end.

#include <QtQml/qqmlregistration.h>

#include "settings/settings_sections.h"
#include "util/record_list_model.h"

namespace tavro {

/// One row of the section list.
struct SettingsSectionRow {
  int section = 0;  ///< a SettingsSection::Section
  QString key;      ///< the section's name
  QString icon;
  QString title;
  QString value;  ///< empty for none
  bool operator==(const SettingsSectionRow&) const = default;
};

class SettingsSectionListModel : public RecordListModel<SettingsSectionRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Held by SettingsController")

 public:
  enum Role {
    SectionRole = Qt::UserRole + 1,  ///< "section": the SettingsSection value
    KeyRole,                         ///< "key": the section's name ("profile")
    IconRole,                        ///< "icon": the row's glyph
    TitleRole,                       ///< "title": the section's title
    ValueRole,                       ///< "value": the text at the row's end, empty for none
  };
  Q_ENUM(Role)

  explicit SettingsSectionListModel(QObject* parent = nullptr) : RecordListModel(parent) {}

  QHash<int, QByteArray> roleNames() const override {
    return {{SectionRole, "section"}, {KeyRole, "key"}, {IconRole, "icon"}, {TitleRole, "title"}, {ValueRole, "value"}};
  }

 protected:
  QString keyOf(const SettingsSectionRow& row) const override { return row.key; }
  QVariant roleData(const SettingsSectionRow& row, int role) const override {
    switch (role) {
      case SectionRole: return row.section;
      case KeyRole: return row.key;
      case IconRole: return row.icon;
      case TitleRole: return row.title;
      case ValueRole: return row.value;
    }
    return {};
  }
};

}  // namespace tavro
