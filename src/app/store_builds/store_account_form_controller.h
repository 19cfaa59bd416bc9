#pragma once
// One store-account form: an App Store Connect key (the .p8 file, its Key
// ID and the Issuer ID) or a Google service-account key (the .json file).
// Files are checked here before anything is sent; the service verifies the
// account with its store, and a refusal stays on the form with the store's
// explanation. The key's bytes live only while the form is open: closing
// the form, or picking a file that fails the test, drops them.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "store_builds/build_files.h"
#include "store_builds/store_build_controller.h"

namespace tavro {

class AppLocalizations;
class ApiException;

namespace storebuild {
/// The Key ID field's input rule: letters and digits only, ten at most, in capitals.
QString keyIdInput(const QString& text);
bool validKeyId(const QString& text);
bool validIssuerId(const QString& text);
/// What the refusal notice says for a failed submit to `store`.
QString accountRefusalText(const AppLocalizations& l10n, const ApiException& error, StoreKind store);
}  // namespace storebuild

class StoreAccountFormController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The hub's state; the new account lands in it.
  Q_PROPERTY(tavro::StoreBuildController* controller READ controller WRITE setController NOTIFY controllerChanged)
  /// "apple" or "google"; set once, before anything else.
  Q_PROPERTY(QString store READ storeKey WRITE setStoreKey NOTIFY formChanged)
  /// The Key ID as the field shows it (Apple).
  Q_PROPERTY(QString keyId READ keyId NOTIFY formChanged)
  /// The Issuer ID as typed (Apple).
  Q_PROPERTY(QString issuerId READ issuerId WRITE setIssuerId NOTIFY formChanged)
  /// The picked file's name; empty before a pick.
  Q_PROPERTY(QString fileName READ fileName NOTIFY formChanged)
  /// Under the file row; empty when none.
  Q_PROPERTY(QString fileError READ fileError NOTIFY formChanged)
  /// The fields' errors, set by a submit.
  Q_PROPERTY(QString keyIdError READ keyIdError NOTIFY formChanged)
  Q_PROPERTY(QString issuerIdError READ issuerIdError NOTIFY formChanged)
  /// The store's refusal of the last submit; empty when none.
  Q_PROPERTY(QString refusal READ refusal NOTIFY formChanged)
  /// The service account's e-mail (Google), empty until a key file reads.
  Q_PROPERTY(QString clientEmail READ clientEmail NOTIFY formChanged)
  /// A submit is in flight.
  Q_PROPERTY(bool busy READ busy NOTIFY formChanged)

 public:
  explicit StoreAccountFormController(QObject* parent = nullptr);
  ~StoreAccountFormController() override;

  StoreBuildController* controller() const { return controller_; }
  void setController(StoreBuildController* controller);
  QString storeKey() const;
  void setStoreKey(const QString& key);
  QString keyId() const { return keyId_; }
  QString issuerId() const { return issuerId_; }
  void setIssuerId(const QString& text);
  QString fileName() const { return fileName_; }
  QString fileError() const { return fileError_; }
  QString keyIdError() const { return keyIdError_; }
  QString issuerIdError() const { return issuerIdError_; }
  QString refusal() const { return refusal_; }
  QString clientEmail() const { return clientEmail_; }
  bool busy() const { return busy_; }
  bool holdsKey() const { return !bytes_.isEmpty(); }

  /// The field's text after the input rule; QML puts it back into the field.
  Q_INVOKABLE QString editKeyId(const QString& text);
  /// Opens the file picker for the store's key file.
  Q_INVOKABLE void pick();
  /// Checks the form and, when it holds, sends it.
  Q_INVOKABLE void submit();
  /// The form goes: the key's bytes with it.
  Q_INVOKABLE void close();

  /// A picked file, as the picker would hand it over.
  void takeFile(const storebuild::BuildPickedFile& file);
  QCoro::Task<> pickTask();
  QCoro::Task<> submitTask();

 signals:
  void controllerChanged();
  void formChanged();
  /// The service took the account: the screen closes with it.
  void added(const QString& accountId, const QString& label);

 private:
  void changed() { emit formChanged(); }

  QPointer<StoreBuildController> controller_;
  storebuild::StoreKind store_ = storebuild::StoreKind::apple;
  QString keyId_;
  QString issuerId_;
  QString fileName_;
  QByteArray bytes_;
  QString fileError_;
  QString keyIdError_;
  QString issuerIdError_;
  QString refusal_;
  QString clientEmail_;
  bool busy_ = false;
  bool closed_ = false;
};

}  // namespace tavro
