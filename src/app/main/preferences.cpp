/*
 * Keeps settings as text and layers typed access on top: booleans and integers are converted here
 * and pass through getString and setString. SettingsPreferences holds the text in QSettings and
 * syncs after a change; MemoryPreferences holds it in memory and counts writes per key.
 */
#include "main/preferences.h"

namespace tavro {

std::optional<bool> Preferences::getBool(const QString& key) const {
  const auto v = getString(key);
  if (!v) return std::nullopt;
  // Stored text other than exactly "true" reads as false; a missing key stays distinct as nullopt.
  return *v == QLatin1String("true");
}

void Preferences::setBool(const QString& key, bool value) {
  setString(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

std::optional<qint64> Preferences::getInt(const QString& key) const {
  const auto v = getString(key);
  if (!v) return std::nullopt;
  bool ok = false;
  const qint64 n = v->toLongLong(&ok);
  // Text such as "12x", or a number beyond 64 bits, reads like a missing key.
  if (!ok) return std::nullopt;
  return n;
}

void Preferences::setInt(const QString& key, qint64 value) { setString(key, QString::number(value)); }

// QSettings locates its store by the organization and application names, so prepareApplication()
// has to set them first.
SettingsPreferences::SettingsPreferences() : settings_(std::make_unique<QSettings>()) {}

SettingsPreferences::SettingsPreferences(const QString& fileName)
    : settings_(std::make_unique<QSettings>(fileName, QSettings::IniFormat)) {}

std::optional<QString> SettingsPreferences::getString(const QString& key) const {
  const QVariant v = settings_->value(key);
  if (!v.isValid()) return std::nullopt;
  return v.toString();
}

void SettingsPreferences::setString(const QString& key, const QString& value) {
  settings_->setValue(key, value);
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
  // Counts a call even when it stores the same value again; remove() leaves the count alone.
  writes_[key] += 1;
}

void MemoryPreferences::remove(const QString& key) { values_.remove(key); }

}  // namespace tavro
