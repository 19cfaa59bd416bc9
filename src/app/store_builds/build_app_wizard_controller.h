#pragma once
// The app wizard's state: registers a new app, or edits one, step by step
// (identity, look, stores, listing, the Android key when Android is on, the
// readiness check). The first passing Next of a new app creates the record,
// every later one updates that record; the service's field errors land
// under their fields, and identity errors bring the person back to that
// step. An app id the hub does not know never starts a fresh draft: the
// overview is read again and, when the app is still unknown, the wizard
// says so and closes (an edit must never create a second app).

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QStringList>
#include <map>
#include <optional>

#include "store_builds/checklist_actions.h"
#include "store_builds/checklist_actions_controller.h"
#include "store_builds/checklist_list_model.h"
#include "store_builds/store_build_controller.h"
#include "store_builds/store_build_records.h"

namespace tavro {

/// What the wizard opens with: `BuildAppWizardController::start`'s own
/// argument, so it stays beside that class.
struct WizardInputs {
  std::optional<QString> appId;
  std::optional<QString> initialName;
  std::optional<QString> conversationId;
  std::optional<QString> messageId;
  std::optional<QString> userName;
  std::optional<QString> userEmail;
  std::optional<QString> locale;
};

class BuildAppWizardController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// False while an unknown app id is being looked up again.
  Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
  // Everything below is worked out again from the draft and the fields at each change.
  Q_PROPERTY(bool creating READ creating NOTIFY formChanged)
  Q_PROPERTY(QString title READ title NOTIFY formChanged)
  Q_PROPERTY(tavro::BuildAppWizardController::WizardStep step READ step NOTIFY formChanged)
  Q_PROPERTY(QVariantList steps READ stepList NOTIFY formChanged)
  Q_PROPERTY(QVariantList visitedSteps READ visitedSteps NOTIFY formChanged)
  /// The rail's rows can be tapped: the record exists and no save runs.
  Q_PROPERTY(bool railEnabled READ railEnabled NOTIFY formChanged)
  Q_PROPERTY(int stepNumber READ stepNumber NOTIFY formChanged)
  Q_PROPERTY(int stepCount READ stepCount NOTIFY formChanged)
  Q_PROPERTY(QString stepText READ stepText NOTIFY formChanged)
  Q_PROPERTY(QString stepTitleText READ stepTitleText NOTIFY formChanged)
  Q_PROPERTY(bool lastStep READ lastStep NOTIFY formChanged)
  Q_PROPERTY(QString savedId READ savedIdText NOTIFY formChanged)
  Q_PROPERTY(bool saving READ saving NOTIFY formChanged)
  Q_PROPERTY(bool showErrors READ showErrors NOTIFY formChanged)
  Q_PROPERTY(bool uploadingIcon READ uploadingIcon NOTIFY formChanged)
  Q_PROPERTY(QByteArray iconBytes READ iconBytes NOTIFY formChanged)
  /// The icon uploaded from here, for the preview; undefined before one.
  Q_PROPERTY(QVariant iconPreview READ iconPreview NOTIFY formChanged)
  Q_PROPERTY(QString actionRunning READ actionRunning NOTIFY formChanged)

  Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
  Q_PROPERTY(QString androidPackage READ androidPackage WRITE setAndroidPackage NOTIFY formChanged)
  Q_PROPERTY(QString iosBundleId READ iosBundleId WRITE setIosBundleId NOTIFY formChanged)
  Q_PROPERTY(QString version READ version WRITE setVersion NOTIFY formChanged)
  Q_PROPERTY(QString themeColor READ themeColor WRITE setThemeColor NOTIFY formChanged)
  Q_PROPERTY(QString backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY formChanged)
  Q_PROPERTY(QString listingTitle READ listingTitle WRITE setListingTitle NOTIFY formChanged)
  Q_PROPERTY(QString listingShort READ listingShort WRITE setListingShort NOTIFY formChanged)
  Q_PROPERTY(QString listingFull READ listingFull WRITE setListingFull NOTIFY formChanged)
  Q_PROPERTY(QString listingKeywords READ listingKeywords WRITE setListingKeywords NOTIFY formChanged)
  Q_PROPERTY(QString supportUrl READ supportUrl WRITE setSupportUrl NOTIFY formChanged)
  Q_PROPERTY(QString privacyUrl READ privacyUrl WRITE setPrivacyUrl NOTIFY formChanged)
  Q_PROPERTY(QString marketingUrl READ marketingUrl WRITE setMarketingUrl NOTIFY formChanged)
  Q_PROPERTY(bool buildAndroid READ buildAndroid WRITE setBuildAndroid NOTIFY formChanged)
  Q_PROPERTY(bool buildIos READ buildIos WRITE setBuildIos NOTIFY formChanged)
  Q_PROPERTY(bool sameIdentifier READ sameIdentifier WRITE setSameIdentifier NOTIFY formChanged)

  Q_PROPERTY(QString orientation READ orientationKey NOTIFY formChanged)
  Q_PROPERTY(QString googleTrack READ googleTrackKey NOTIFY formChanged)
  Q_PROPERTY(QString releaseStatus READ releaseStatusKey NOTIFY formChanged)
  Q_PROPERTY(QString listingLocale READ listingLocale NOTIFY formChanged)
  Q_PROPERTY(QString identifierNotice READ identifierNotice NOTIFY formChanged)
  Q_PROPERTY(QString buildNumberInfo READ buildNumberInfo NOTIFY formChanged)
  Q_PROPERTY(bool hasIcon READ hasIcon NOTIFY formChanged)
  Q_PROPERTY(QString iconAddress READ iconAddress NOTIFY formChanged)
  Q_PROPERTY(QVariantList googleAccounts READ googleAccounts NOTIFY formChanged)
  Q_PROPERTY(QVariantList appleAccounts READ appleAccounts NOTIFY formChanged)
  Q_PROPERTY(QString googleAccount READ googleAccount NOTIFY formChanged)
  Q_PROPERTY(QString appleAccount READ appleAccount NOTIFY formChanged)
  Q_PROPERTY(QStringList swatches READ swatches CONSTANT)
  Q_PROPERTY(QVariantList listingLanguages READ listingLanguages CONSTANT)
  // The check step, following the hub's state of the saved app.
  Q_PROPERTY(tavro::ChecklistListModel* checklist READ checklist CONSTANT)
  Q_PROPERTY(bool hasChecklist READ hasChecklist NOTIFY formChanged)
  Q_PROPERTY(bool checking READ checking NOTIFY formChanged)
  Q_PROPERTY(QString checkSubtitle READ checkSubtitle NOTIFY formChanged)
  Q_PROPERTY(QString checkErrorText READ checkErrorText NOTIFY formChanged)

  Q_PROPERTY(QString nameError READ nameError NOTIFY formChanged)
  Q_PROPERTY(bool platformsError READ platformsErrorShown NOTIFY formChanged)
  Q_PROPERTY(QString androidIdError READ androidIdError NOTIFY formChanged)
  Q_PROPERTY(QString iosIdError READ iosIdError NOTIFY formChanged)
  Q_PROPERTY(QString versionError READ versionError NOTIFY formChanged)
  Q_PROPERTY(QString themeColorError READ themeColorError NOTIFY formChanged)
  Q_PROPERTY(QString backgroundColorError READ backgroundColorError NOTIFY formChanged)
  Q_PROPERTY(QString listingTitleError READ listingTitleError NOTIFY formChanged)
  Q_PROPERTY(QString listingShortError READ listingShortError NOTIFY formChanged)
  Q_PROPERTY(QString listingFullError READ listingFullError NOTIFY formChanged)
  Q_PROPERTY(QString listingKeywordsError READ listingKeywordsError NOTIFY formChanged)
  Q_PROPERTY(QString supportUrlError READ supportUrlError NOTIFY formChanged)
  Q_PROPERTY(QString privacyUrlError READ privacyUrlError NOTIFY formChanged)
  Q_PROPERTY(QString marketingUrlError READ marketingUrlError NOTIFY formChanged)

 public:
  enum class WizardStep { identity, look, stores, listing, key, check };
  Q_ENUM(WizardStep)

  explicit BuildAppWizardController(QObject* parent = nullptr);

  /// Starts on the identity step; what the screen opens (account forms,
  /// dialogs) comes with `context`, whose controller is shared, never owned.
  QCoro::Task<> start(ChecklistContext context, WizardInputs inputs);
  /// From QML: `inputs` with the keys appId, initialName, conversationId,
  /// messageId, userName, userEmail and locale (empty ones absent).
  Q_INVOKABLE void open(tavro::ChecklistActionsController* actions, const QVariantMap& inputs);

  bool ready() const { return ready_; }
  bool creating() const { return !inputs_.appId; }
  QString title() const;
  WizardStep step() const { return step_; }
  QList<WizardStep> steps() const;
  QVariantList stepList() const;
  int stepNumber() const;
  QVariantList visitedSteps() const;
  bool railEnabled() const { return savedId_.has_value() && !saving_; }
  int stepCount() const { return int(steps().size()); }
  QString stepText() const;
  Q_INVOKABLE QString stepTitle(tavro::BuildAppWizardController::WizardStep step) const;
  QString stepTitleText() const { return stepTitle(step_); }
  bool lastStep() const { return step_ == steps().last(); }
  const std::optional<QString>& savedId() const { return savedId_; }
  QString savedIdText() const { return savedId_.value_or(QString()); }
  bool saving() const { return saving_; }
  bool showErrors() const { return showErrors_; }
  bool uploadingIcon() const { return uploadingIcon_; }
  QByteArray iconBytes() const { return iconBytes_; }
  QVariant iconPreview() const { return iconBytes_.isEmpty() ? QVariant() : QVariant(iconBytes_); }
  QString actionRunning() const { return actionRunning_.value_or(QString()); }
  const storebuild::BuildAppDraft& draft() const { return draft_; }
  /// A rail row can be tapped: reached, the record exists, no save runs.
  Q_INVOKABLE bool canGoTo(tavro::BuildAppWizardController::WizardStep step) const;

  QString name() const { return name_; }
  void setName(const QString& text);
  QString androidPackage() const { return androidPackage_; }
  void setAndroidPackage(const QString& text);
  QString iosBundleId() const { return iosBundleId_; }
  void setIosBundleId(const QString& text);
  QString version() const { return version_; }
  void setVersion(const QString& text);
  QString themeColor() const { return themeColor_; }
  void setThemeColor(const QString& text);
  QString backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(const QString& text);
  QString listingTitle() const { return listing_.title; }
  void setListingTitle(const QString& text);
  QString listingShort() const { return listing_.shortDescription; }
  void setListingShort(const QString& text);
  QString listingFull() const { return listing_.fullDescription; }
  void setListingFull(const QString& text);
  QString listingKeywords() const { return listing_.keywords; }
  void setListingKeywords(const QString& text);
  QString supportUrl() const { return listing_.supportUrl; }
  void setSupportUrl(const QString& text);
  QString privacyUrl() const { return listing_.privacyUrl; }
  void setPrivacyUrl(const QString& text);
  QString marketingUrl() const { return listing_.marketingUrl; }
  void setMarketingUrl(const QString& text);
  bool buildAndroid() const { return draft_.buildAndroid; }
  void setBuildAndroid(bool on);
  bool buildIos() const { return draft_.buildIos; }
  void setBuildIos(bool on);
  bool sameIdentifier() const { return sameIdentifier_; }
  void setSameIdentifier(bool same);

  QString orientationKey() const;
  QString googleTrackKey() const;
  QString releaseStatusKey() const;
  /// The draft's listing language, else the interface's when listed, else "en".
  QString listingLocale() const;
  QString identifierNotice() const;
  QString buildNumberInfo() const;
  bool hasIcon() const;
  QString iconAddress() const;
  QStringList swatches() const;
  QVariantList listingLanguages() const;
  ChecklistListModel* checklist() const { return checklist_; }
  bool hasChecklist() const;
  bool checking() const;
  QString checkSubtitle() const;
  QString checkErrorText() const;
  /// A store's account choices: {id, text}, "None for now" first.
  Q_INVOKABLE QVariantList accountChoices(const QString& storeKey) const;
  /// The draft's account of the store when it is among the store's accounts, else "".
  Q_INVOKABLE QString chosenAccount(const QString& storeKey) const;
  QVariantList googleAccounts() const { return accountChoices(QStringLiteral("google")); }
  QVariantList appleAccounts() const { return accountChoices(QStringLiteral("apple")); }
  QString googleAccount() const { return chosenAccount(QStringLiteral("google")); }
  QString appleAccount() const { return chosenAccount(QStringLiteral("apple")); }
  /// Perceived characters, for the counters.
  Q_INVOKABLE int lengthOf(const QString& text) const;

  // The rules, as shown (empty while hidden).
  QString nameError() const;
  bool platformsErrorShown() const { return showErrors_ && platformsError(); }
  QString androidIdError() const;
  QString iosIdError() const;
  QString versionError() const;
  QString themeColorError() const { return colorError(themeColor_); }
  QString backgroundColorError() const { return colorError(backgroundColor_); }
  QString listingTitleError() const;
  QString listingShortError() const;
  QString listingFullError() const;
  QString listingKeywordsError() const;
  QString supportUrlError() const { return urlError(listing_.supportUrl); }
  QString privacyUrlError() const { return urlError(listing_.privacyUrl); }
  QString marketingUrlError() const { return urlError(listing_.marketingUrl); }

  /// Whether the current step's rules all pass.
  bool valid(WizardStep step) const;

  QCoro::Task<> next();
  void back();
  void go(WizardStep step);
  /// True when saved.
  QCoro::Task<bool> save();
  QCoro::Task<> runCheck();
  QCoro::Task<> checklistAction(QString itemKey, QString action);
  QCoro::Task<> pickIcon();

  Q_INVOKABLE void requestNext();
  Q_INVOKABLE void requestBack() { back(); }
  Q_INVOKABLE void requestGo(tavro::BuildAppWizardController::WizardStep step);
  Q_INVOKABLE void suggest();
  Q_INVOKABLE void requestPickIcon();
  Q_INVOKABLE void requestCheck();
  Q_INVOKABLE void requestChecklistAction(const QString& itemKey, const QString& action);
  Q_INVOKABLE void setOrientation(const QString& key);
  Q_INVOKABLE void setGoogleTrack(const QString& key);
  Q_INVOKABLE void setReleaseStatus(const QString& key);
  Q_INVOKABLE void setAccount(const QString& storeKey, const QString& accountId);
  Q_INVOKABLE void setListingLocale(const QString& code);

 signals:
  void readyChanged();
  void formChanged();
  /// The record is saved and the person is done: a new app's screen replaces
  /// the wizard (`created`), an edited app goes back to where it came from.
  void finished(const QString& appId, bool created);
  /// The wizard closes without a record (an app that no longer exists).
  void closeRequested();

 private:
  void initFrom(const std::optional<storebuild::BuildApp>& app);
  void syncDraft();
  void changeText(QString& field, const QString& text);
  bool platformsError() const { return !draft_.buildAndroid && !draft_.buildIos; }
  bool sharedId() const { return draft_.buildAndroid && draft_.buildIos && sameIdentifier_; }
  std::optional<QString> nameRule() const;
  std::optional<QString> androidIdRule() const;
  std::optional<QString> iosIdRule() const;
  std::optional<QString> versionRule() const;
  std::optional<QString> serverError(const char* field) const;
  QString colorError(const QString& text) const;
  QString urlError(const QString& text) const;
  bool alive() const { return !gone_ && context_.controller && !context_.controller->disposed(); }

  ChecklistContext context_;
  WizardInputs inputs_;
  storebuild::BuildAppDraft draft_;
  std::optional<QString> savedId_;
  WizardStep step_ = WizardStep::identity;
  QSet<WizardStep> visited_;
  QString name_, androidPackage_, iosBundleId_, version_, themeColor_, backgroundColor_;
  /// The listing as typed, field by field.
  storebuild::BuildListing::Data listing_;
  bool sameIdentifier_ = true;
  bool identifierEdited_ = false;
  bool saving_ = false;
  bool uploadingIcon_ = false;
  bool showErrors_ = false;
  bool ready_ = false;
  bool gone_ = false;
  QByteArray iconBytes_;
  std::map<QString, QString> fieldErrors_;
  std::optional<QString> actionRunning_;
  ChecklistListModel* checklist_;
  QMetaObject::Connection follows_;
};

}  // namespace tavro
