/*
 * Keeps unsaved settings texts for one owner at a time; a claim by another owner empties them.
 */
#include "services/settings_drafts.h"

namespace tavro {

SettingsDrafts::SettingsDrafts(QObject* parent) : QObject(parent) {}

void SettingsDrafts::claim(const QString& owner) {
  if (owner == owner_) return;
  texts_.clear();
  owner_ = owner;
}

}  // namespace tavro

#include "moc_settings_drafts.cpp"
