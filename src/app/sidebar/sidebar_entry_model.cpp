/*
 * Exposes each menu row to QML: roleNames gives the property names delegates use and roleData the
 * matching values, so a new role needs an entry in both.
 */
#include "sidebar/sidebar_entry_model.h"

namespace tavro {

QHash<int, QByteArray> SidebarEntryModel::roleNames() const {
  return {{KeyRole, "key"},     {LabelRole, "label"},   {IconRole, "icon"},
          {ValueRole, "value"}, {TrailingIconRole, "trailingIcon"}, {AccentRole, "accent"},
          {TickedRole, "ticked"}, {DividerAboveRole, "dividerAbove"}};
}

QVariant SidebarEntryModel::roleData(const SidebarEntry& entry, int role) const {
  switch (role) {
    case KeyRole: return entry.key;
    case LabelRole: return entry.label;
    case IconRole: return entry.icon;
    case ValueRole: return entry.value;
    case TrailingIconRole: return entry.trailingIcon;
    case AccentRole: return entry.accent;
    case TickedRole: return entry.ticked;
    case DividerAboveRole: return entry.dividerAbove;
  }
  // A role outside the enum yields an invalid QVariant, which tells the view there is no data.
  return {};
}

}  // namespace tavro

#include "moc_sidebar_entry_model.cpp"
