/*
 * Hands the rows of the tier sheet to QML: a delegate binds to the role names, and each role
 * returns one field of the row, which has been worked out beforehand.
 */
#include "composer/tier_option_list_model.h"

#include "chat/composer_state.h"
#include "models/enum_keys.h"

namespace tavro {

QHash<int, QByteArray> TierOptionListModel::roleNames() const {
  return {{TierRole, "tier"},
          {KeyRole, "key"},
          {LabelRole, "label"},
          {DescriptionRole, "description"},
          {SelectedRole, "selected"},
          {LockedRole, "locked"},
          {LockLabelRole, "lockLabel"},
          {AccessibleNameRole, "accessibleName"}};
}

QVariant TierOptionListModel::roleData(const TierOption& option, int role) const {
  switch (role) {
    // The cast goes by number, so both enums must give a tier the same value.
    case TierRole: return QVariant::fromValue(static_cast<ComposerState::Tier>(option.tier));
    // Qualified because the class's own keyOf, which takes a row, would hide the free function.
    case KeyRole: return tavro::keyOf(option.tier);
    case LabelRole: return option.label;
    case DescriptionRole: return option.description;
    case SelectedRole: return option.selected;
    case LockedRole: return option.locked;
    case LockLabelRole: return option.lockLabel;
    case AccessibleNameRole: return option.accessibleName;
  }
  return {};
}

}  // namespace tavro

#include "moc_tier_option_list_model.cpp"
