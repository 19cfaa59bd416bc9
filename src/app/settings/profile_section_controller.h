#pragma once
// The profile page: the four fields the service keeps about the person, what
// changed since the last save, the service's refusals under their fields,
// and the save.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "models/json.h"
#include "services/settings_drafts.h"
#include "services/session_controller.h"
#include <qcoro/qcorotask.h>

namespace tavro {


class ProfileSectionController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// The session; the fields are filled once, from its account when set.
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// Where the fields that differ from the last save are kept; a page made
  /// again takes them back.
  Q_PROPERTY(tavro::SettingsDrafts* drafts READ drafts WRITE setDrafts NOTIFY draftsChanged)
  /// The four fields as typed.
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged)
  Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY fieldsChanged)
  Q_PROPERTY(QString occupation READ occupation WRITE setOccupation NOTIFY fieldsChanged)
  /// Never longer than `preferencesMax`: longer input is cut there.
  Q_PROPERTY(QString preferences READ preferences WRITE setPreferences NOTIFY fieldsChanged)
  /// The second field's hint: the first word of the full name, else the catalog's hint.
  Q_PROPERTY(QString displayNameHint READ displayNameHint NOTIFY fieldsChanged)
  /// The preferences counter ("1,234 / 3,000") and whether it reached the maximum.
  Q_PROPERTY(QString counter READ counter NOTIFY fieldsChanged)
  Q_PROPERTY(bool counterFull READ counterFull NOTIFY fieldsChanged)
  /// Something differs (trimmed) from the last save; Save is enabled while not saving.
  Q_PROPERTY(bool dirty READ dirty NOTIFY fieldsChanged)
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
  /// The texts under the fields, empty for none.
  Q_PROPERTY(QString nameError READ nameError NOTIFY errorsChanged)
  Q_PROPERTY(QString displayNameError READ displayNameError NOTIFY errorsChanged)
  Q_PROPERTY(QString occupationError READ occupationError NOTIFY errorsChanged)
  Q_PROPERTY(QString preferencesError READ preferencesError NOTIFY errorsChanged)

 public:
  static constexpr int kNameMax = 120;
  static constexpr int kDisplayNameMax = 80;
  static constexpr int kOccupationMax = 120;
  static constexpr int kPreferencesMax = 3000;

  explicit ProfileSectionController(QObject* parent = nullptr);

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  SettingsDrafts* drafts() const { return drafts_; }
  void setDrafts(SettingsDrafts* drafts);
  QString name() const { return name_; }
  void setName(const QString& value);
  QString displayName() const { return displayName_; }
  void setDisplayName(const QString& value);
  QString occupation() const { return occupation_; }
  void setOccupation(const QString& value);
  QString preferences() const { return preferences_; }
  void setPreferences(const QString& value);
  QString displayNameHint() const;
  QString counter() const;
  bool counterFull() const { return preferences_.size() >= kPreferencesMax; }
  bool dirty() const { return values() != saved_; }
  bool saving() const { return saving_; }
  QString nameError() const { return errors_.value(QStringLiteral("name")); }
  QString displayNameError() const { return errors_.value(QStringLiteral("display_name")); }
  QString occupationError() const { return errors_.value(QStringLiteral("occupation")); }
  QString preferencesError() const { return errors_.value(QStringLiteral("preferences")); }

  /// The four wire names with the trimmed texts.
  QMap<QString, QString> values() const;
  /// The request body: "name", and the three others or null when empty.
  static Json requestBody(const QMap<QString, QString>& values);

  Q_INVOKABLE void save();

 signals:
  void sessionChanged();
  void draftsChanged();
  void fieldsChanged();
  void savingChanged();
  void errorsChanged();

 private:
  QCoro::Task<> saveTask();
  void setField(QString& field, const QString& value, int max);
  void restoreDraft();
  void keepDraft();

  QPointer<SessionController> session_;
  QPointer<SettingsDrafts> drafts_;
  bool filled_ = false;
  bool restored_ = false;
  QString name_, displayName_, occupation_, preferences_;
  QMap<QString, QString> saved_;
  QMap<QString, QString> errors_;
  bool saving_ = false;
};

}  // namespace tavro
