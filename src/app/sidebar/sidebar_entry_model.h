#pragma once
// The rows of the sidebar's menus: the user menu's entries and the project
// filter's choices, one row per entry keyed by what choosing it gives.

#include <QtQml/qqmlregistration.h>

#include "util/record_list_model.h"

namespace tavro {

/// One row of a menu.
struct SidebarEntry {
  QString key;           ///< what choosing it gives (an action's name, a project id)
  QString label;
  QString icon;          ///< leading glyph; empty for none
  QString value;         ///< trailing muted text; empty for none
  QString trailingIcon;  ///< trailing muted glyph; empty for none
  bool accent = false;   ///< drawn in the accent colour
  bool ticked = false;   ///< the current choice
  bool dividerAbove = false;
  bool operator==(const SidebarEntry&) const = default;
};

class SidebarEntryModel : public RecordListModel<SidebarEntry> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Kept by the sidebar's state")

 public:
  enum Role {
    KeyRole = Qt::UserRole + 1,  ///< "key": what choosing the row gives (the row's key)
    LabelRole,                   ///< "label"
    IconRole,                    ///< "icon": leading glyph, empty for none
    ValueRole,                   ///< "value": trailing muted text, empty for none
    TrailingIconRole,            ///< "trailingIcon": trailing glyph, empty for none
    AccentRole,                  ///< "accent": label and glyph in the accent colour
    TickedRole,                  ///< "ticked": the current choice
    DividerAboveRole,            ///< "dividerAbove": a divider separates it from the row above
  };
  Q_ENUM(Role)

  explicit SidebarEntryModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;

 protected:
  QString keyOf(const SidebarEntry& entry) const override { return entry.key; }
  QVariant roleData(const SidebarEntry& entry, int role) const override;
};

}  // namespace tavro
