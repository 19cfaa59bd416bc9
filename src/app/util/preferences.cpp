/*
 * Implements the preferences interface twice, over QSettings and over a hash in memory. Both
 * report a missing key as nullopt.
 */
#include "util/preferences.h"

namespace tavro {

SettingsPreferences::SettingsPreferences() : settings_(std::make_unique<QSettings>()) {}

SettingsPreferences::SettingsPreferences(const QString& fileName)
    : settings_(std::make_unique<QSettings>(fileName, QSettings::IniFormat)) {}

std::optional<QString> SettingsPreferences::getString(const QString& key) const {
  const QVariant v = settings_->value(key);
  // An invalid variant means the key is absent; a stored empty string still comes back as a value.
  if (!v.isValid()) return std::nullopt;
  return v.toString();
}

void SettingsPreferences::setString(const QString& key, const QString& value) {
  settings_->setValue(key, value);
  // QSettings otherwise delays its writes, so sync() pushes the change out now.
  settings_->sync();
}

void SettingsPreferences::remove(const QString& key) {
  settings_->remove(key);
  settings_->sync();
}

std::optional<QString> MemoryPreferences::getString(const QString& key) const {
  const auto it = values_.constFind(key);
  if (it == values_.constEnd()) return std::nullopt;
  return *it;
}

void MemoryPreferences::setString(const QString& key, const QString& value) {
  values_.insert(key, value);
  // Setting an unchanged value counts as well, and remove() leaves the count as it is.
  writes_[key] += 1;
}

void MemoryPreferences::remove(const QString& key) { values_.remove(key); }

}  // namespace tavro
