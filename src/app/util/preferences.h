#pragma once
// The key-value preferences store. Keys carry the "tavro." prefix themselves
// ("tavro.locale"); values are written as soon as they change.

#include <QSettings>
#include <QString>
#include <QVariant>
#include <QHash>
#include <memory>
#include <optional>

namespace tavro {

class Preferences {
 public:
  virtual ~Preferences() = default;
  virtual std::optional<QString> getString(const QString& key) const = 0;
  virtual void setString(const QString& key, const QString& value) = 0;
  virtual void remove(const QString& key) = 0;
  virtual bool contains(const QString& key) const { return getString(key).has_value(); }
};

/// Persistent store on QSettings (the platform's native format).
class SettingsPreferences final : public Preferences {
 public:
  SettingsPreferences();
  explicit SettingsPreferences(const QString& fileName);  // an INI file, for tools
  std::optional<QString> getString(const QString& key) const override;
  void setString(const QString& key, const QString& value) override;
  void remove(const QString& key) override;

 private:
  std::unique_ptr<QSettings> settings_;
};

/// In-memory store for tests; counts writes so tests can tell "never written".
class MemoryPreferences final : public Preferences {
 public:
  std::optional<QString> getString(const QString& key) const override;
  void setString(const QString& key, const QString& value) override;
  void remove(const QString& key) override;
  int writeCount(const QString& key) const { return writes_.value(key); }

 private:
  QHash<QString, QString> values_;
  QHash<QString, int> writes_;
};

}  // namespace tavro
