#pragma once
// What the person typed in the settings pages and has not saved or sent yet,
// by page and field ("profile/name"), so that choosing another section, a
// change of the window's form or closing the window loses none of it. The
// drafts belong to one signed-in session and live in memory only: another
// account or session finds none.

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tavro {

class SettingsDrafts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Kept by the settings launcher")

 public:
  explicit SettingsDrafts(QObject* parent = nullptr);

  /// The text kept under `key`, empty for none.
  Q_INVOKABLE QString text(const QString& key) const { return texts_.value(key); }
  /// Keeps `text` under `key` (an emptied field is a draft too).
  Q_INVOKABLE void keep(const QString& key, const QString& text) { texts_.insert(key, text); }
  /// Nothing is kept under `key` any more (saved, sent or back as it was).
  Q_INVOKABLE void drop(const QString& key) { texts_.remove(key); }
  bool has(const QString& key) const { return texts_.contains(key); }
  bool isEmpty() const { return texts_.isEmpty(); }
  /// The drafts are `owner`'s from now on (the account and the session's
  /// generation); another owner's are dropped first.
  void claim(const QString& owner);
  void clear() { texts_.clear(); }

 private:
  QHash<QString, QString> texts_;
  QString owner_;
};

}  // namespace tavro
