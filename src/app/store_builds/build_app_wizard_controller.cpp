/*
 * Drives the app wizard from first draft to finished registration. start loads an existing app or
 * prepares a suggested draft; typed texts then live in their own fields, while choices go straight
 * into draft_. next validates the current step, and on the form steps save copies the texts into
 * the draft and sends it, after which the step moves on. The first successful save sets savedId_,
 * which opens up the icon, the checklist and jumps between steps. Nearly all properties refresh
 * through formChanged, so a change of state must be followed by it.
 */
#include "store_builds/build_app_wizard_controller.h"

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "store_builds/app_wizard_rules.h"
#include "store_builds/store_build_texts.h"
#include <QRegularExpression>

namespace tavro {

using namespace storebuild;
using Step = BuildAppWizardController::WizardStep;

namespace {

// Needs a living L10n instance, as the constructor does; neither tests for null.
const AppLocalizations& wizardCatalog() { return *L10n::instance()->l10n(); }

// Every step in wizard order, whatever the platforms; steps() gives the ones that apply to the
// current draft.
const QList<Step>& allSteps() {
  static const QList<Step> steps{Step::identity, Step::look, Step::stores, Step::listing, Step::key, Step::check};
  return steps;
}

// The names are the server's field keys. They must match the ones the rules pass to serverError,
// or a refusal would send the person back to a page that shows no message.
bool isIdentityField(const QString& field) {
  return field == QLatin1String("name") || field == QLatin1String("android_package") ||
         field == QLatin1String("ios_bundle_id") || field == QLatin1String("version_name");
}

// The first account that works, else the first, else none.
std::optional<QString> defaultAccount(const QList<StoreAccount>& accounts) {
  for (const StoreAccount& account : accounts)
    if (account.status() == AccountStatus::ok) return account.id();
  if (!accounts.isEmpty()) return accounts.first().id();
  return std::nullopt;
}

}  // namespace

BuildAppWizardController::BuildAppWizardController(QObject* parent)
    : QObject(parent), checklist_(new ChecklistListModel(this)) {
  // Titles and error texts are computed when read, so a language change only has to announce the
  // form as changed.
  connect(L10n::instance(), &L10n::languageChanged, this, &BuildAppWizardController::formChanged);
}

// The parameters are taken by value because the coroutine can outlive its caller. ready_ turns
// true only at the end, and next() does nothing before that.
QCoro::Task<> BuildAppWizardController::start(ChecklistContext context, WizardInputs inputs) {
  context_ = std::move(context);
  inputs_ = std::move(inputs);
  QPointer<BuildAppWizardController> self(this);
  std::optional<BuildApp> app;
  if (inputs_.appId && context_.controller) {
    app = context_.controller->app(*inputs_.appId);
    if (!app) {
      // Not in the hub's list (yet): read it again rather than start a
      // draft whose first save would make a second app.
      auto reload = context_.controller->load();
      co_await std::move(reload);
      // The wizard may have been closed during the load, so self is tested before any member is
      // touched.
      if (!self || !alive()) co_return;
      app = context_.controller->app(*inputs_.appId);
      if (!app) {
        // Still unknown after a fresh load: the wizard asks to be closed and never becomes ready,
        // so nothing can be saved from it.
        NoticeController::instance()->inform(wizardCatalog().storeBuildAppUnknown());
        emit closeRequested();
        co_return;
      }
    }
  }
  initFrom(app);
  if (context_.controller)
    follows_ = connect(context_.controller, &StoreBuildController::changed, this, [this] {
      // Before the first save there is no checklist to mirror, but the form is still announced
      // because the account choices also come from the controller.
      if (savedId_) checklist_->assign(context_.controller->checklist(*savedId_).value_or(QList<ChecklistItem>()));
      emit formChanged();
    });
  ready_ = true;
  emit readyChanged();
  emit formChanged();
}

void BuildAppWizardController::open(ChecklistActionsController* actions, const QVariantMap& values) {
  if (!actions) return;
  // Absent and empty values both become nullopt, so an empty "appId" opens the wizard for a new
  // app.
  auto text = [&values](const char* key) -> std::optional<QString> {
    const QString value = values.value(QString::fromLatin1(key)).toString();
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
  };
  // The values are matched by position, so their order must follow the fields of WizardInputs.
  WizardInputs inputs{text("appId"),    text("initialName"), text("conversationId"), text("messageId"),
                      text("userName"), text("userEmail"),   text("locale")};
  start(actions->context(), std::move(inputs));
}

// Fills the draft from the app or from the inputs, then copies its texts into the editable fields.
// Those fields may hold half-typed or invalid text; the draft receives them only in syncDraft.
void BuildAppWizardController::initFrom(const std::optional<BuildApp>& app) {
  if (app) {
    savedId_ = app->id();
    draft_ = BuildAppDraft::fromApp(*app);
    const QString android = app->androidPackage().value_or(QString());
    const QString ios = app->iosBundleId().value_or(QString());
    // One missing identifier counts as shared, so only two different, non-empty ones open the
    // separate iOS field.
    sameIdentifier_ = android.isEmpty() || ios.isEmpty() || android == ios;
    // Keeps a registered identifier from being replaced by a suggestion when the name changes.
    identifierEdited_ = true;
    // An existing app has been through the wizard, so each step counts as visited and can be
    // jumped to.
    for (Step s : allSteps()) visited_.insert(s);
  } else {
    draft_ = BuildAppDraft();
    draft_.name = inputs_.initialName.value_or(QString());
    draft_.buildAndroid = true;
    draft_.buildIos = true;
    draft_.androidPackage = suggestIdentifier(draft_.name, inputs_.userEmail, inputs_.userName);
    // Both platforms start with the same suggestion.
    draft_.iosBundleId = draft_.androidPackage;
    draft_.conversationId = inputs_.conversationId;
    draft_.messageId = inputs_.messageId;
    draft_.locale = inputs_.locale;
    if (context_.controller) {
      draft_.googleAccountId = defaultAccount(context_.controller->accountsOf(StoreKind::google));
      draft_.appleAccountId = defaultAccount(context_.controller->accountsOf(StoreKind::apple));
    }
  }
  visited_.insert(step_);
  name_ = draft_.name;
  androidPackage_ = draft_.androidPackage;
  iosBundleId_ = draft_.iosBundleId;
  version_ = draft_.versionName;
  // Upper-cased here and again in syncDraft, so a colour has one written form.
  themeColor_ = draft_.themeColor.toUpper();
  backgroundColor_ = draft_.backgroundColor.toUpper();
  const BuildListing& listing = draft_.listing;
  listing_ = {.title = listing.title(),
              .shortDescription = listing.shortDescription(),
              .fullDescription = listing.fullDescription(),
              .keywords = listing.keywords(),
              .supportUrl = listing.supportUrl(),
              .privacyUrl = listing.privacyUrl(),
              .marketingUrl = listing.marketingUrl()};
}

QString BuildAppWizardController::title() const {
  return creating() ? wizardCatalog().storeBuildWizardNewTitle() : wizardCatalog().storeBuildWizardEditTitle();
}

// Six steps with Android, five without, since the key step belongs to Android alone. The list is
// built anew on each call, so positions must not be kept across a change of platforms.
QList<Step> BuildAppWizardController::steps() const {
  QList<Step> list{Step::identity, Step::look, Step::stores, Step::listing};
  if (draft_.buildAndroid) list.append(Step::key);
  list.append(Step::check);
  return list;
}

QVariantList BuildAppWizardController::stepList() const {
  QVariantList list;
  for (Step s : steps()) list.append(int(s));
  return list;
}

QVariantList BuildAppWizardController::visitedSteps() const {
  QVariantList list;
  // Walking allSteps gives wizard order, whatever order the steps were visited in.
  for (Step s : allSteps())
    if (visited_.contains(s)) list.append(int(s));
  return list;
}

// Counts from 1: the check step is number 6 with Android and 5 without.
int BuildAppWizardController::stepNumber() const { return int(steps().indexOf(step_)) + 1; }

QString BuildAppWizardController::stepText() const {
  return wizardCatalog().storeBuildWizardStep(stepNumber(), stepCount());
}

QString BuildAppWizardController::stepTitle(Step step) const {
  const AppLocalizations& l10n = wizardCatalog();
  switch (step) {
    case Step::identity: return l10n.storeBuildStepIdentity();
    case Step::look: return l10n.storeBuildStepLook();
    case Step::stores: return l10n.storeBuildStepStores();
    case Step::listing: return l10n.storeBuildStepListing();
    case Step::key: return l10n.storeBuildStepKey();
    case Step::check: return l10n.storeBuildStepCheck();
  }
  return {};
}

bool BuildAppWizardController::canGoTo(Step step) const {
  // Jumps need a saved app, so a new one is walked through in order until its first save. The last
  // test excludes a visited key step once Android is switched off.
  return visited_.contains(step) && savedId_ && !saving_ && steps().contains(step);
}

// Fields -----------------------------------------------------------------

void BuildAppWizardController::changeText(QString& field, const QString& text) {
  // Writing back an equal text emits nothing, so a field bound in both directions comes to rest.
  if (field == text) return;
  field = text;
  emit formChanged();
}

void BuildAppWizardController::setName(const QString& text) {
  if (name_ == text) return;
  name_ = text;
  // The identifiers follow the name only until the person edits one or the app is saved; after
  // that a new name leaves them alone.
  if (!identifierEdited_ && creating() && !savedId_) {
    androidPackage_ = suggestIdentifier(text, inputs_.userEmail, inputs_.userName);
    iosBundleId_ = androidPackage_;
  }
  emit formChanged();
}

void BuildAppWizardController::setAndroidPackage(const QString& text) {
  // Set before the comparison, so even an edit that leaves the same text ends the automatic
  // suggestion. Whitespace is removed everywhere, not just at the ends: "com. my app" becomes
  // "com.myapp".
  identifierEdited_ = true;
  changeText(androidPackage_, QString(text).remove(QRegularExpression(QStringLiteral("\\s"))));
}
void BuildAppWizardController::setIosBundleId(const QString& text) {
  identifierEdited_ = true;
  changeText(iosBundleId_, QString(text).remove(QRegularExpression(QStringLiteral("\\s"))));
}
void BuildAppWizardController::setVersion(const QString& text) { changeText(version_, text); }
void BuildAppWizardController::setThemeColor(const QString& text) { changeText(themeColor_, text); }
void BuildAppWizardController::setBackgroundColor(const QString& text) { changeText(backgroundColor_, text); }
void BuildAppWizardController::setListingTitle(const QString& text) { changeText(listing_.title, text); }
void BuildAppWizardController::setListingShort(const QString& text) { changeText(listing_.shortDescription, text); }
void BuildAppWizardController::setListingFull(const QString& text) { changeText(listing_.fullDescription, text); }
void BuildAppWizardController::setListingKeywords(const QString& text) { changeText(listing_.keywords, text); }
void BuildAppWizardController::setSupportUrl(const QString& text) { changeText(listing_.supportUrl, text); }
void BuildAppWizardController::setPrivacyUrl(const QString& text) { changeText(listing_.privacyUrl, text); }
void BuildAppWizardController::setMarketingUrl(const QString& text) { changeText(listing_.marketingUrl, text); }

void BuildAppWizardController::setBuildAndroid(bool on) {
  if (draft_.buildAndroid == on) return;
  draft_.buildAndroid = on;
  // Switching Android off removes the key step; if it was the current one, the wizard moves to the
  // last step so that step_ stays in the list. The draft must be changed first because steps()
  // reads it.
  if (!steps().contains(step_)) step_ = steps().last();
  emit formChanged();
}

void BuildAppWizardController::setBuildIos(bool on) {
  if (draft_.buildIos == on) return;
  draft_.buildIos = on;
  emit formChanged();
}

void BuildAppWizardController::setSameIdentifier(bool same) {
  if (sameIdentifier_ == same) return;
  sameIdentifier_ = same;
  // A separate iOS identifier starts as a copy of the Android one, but one already typed is kept.
  if (!same && iosBundleId_.trimmed().isEmpty()) iosBundleId_ = androidPackage_;
  emit formChanged();
}

void BuildAppWizardController::suggest() {
  const QString s = suggestIdentifier(name_, inputs_.userEmail, inputs_.userName);
  androidPackage_ = s;
  if (!sameIdentifier_) iosBundleId_ = s;
  // An asked-for suggestion counts as an edit, so later changes of the name do not replace it.
  identifierEdited_ = true;
  emit formChanged();
}

void BuildAppWizardController::setOrientation(const QString& key) {
  // An unknown key is ignored: the draft keeps its value and nothing is emitted. The track and
  // release status setters work the same way.
  if (const auto o = fromKey<AppOrientation>(std::string_view(key.toStdString()))) {
    draft_.orientation = *o;
    emit formChanged();
  }
}
void BuildAppWizardController::setGoogleTrack(const QString& key) {
  if (const auto t = fromKey<GoogleTrack>(std::string_view(key.toStdString()))) {
    draft_.googleTrack = *t;
    emit formChanged();
  }
}
void BuildAppWizardController::setReleaseStatus(const QString& key) {
  if (const auto r = fromKey<ReleaseStatus>(std::string_view(key.toStdString()))) {
    draft_.googleReleaseStatus = *r;
    emit formChanged();
  }
}
void BuildAppWizardController::setAccount(const QString& storeKey, const QString& accountId) {
  // The empty id is the "no account" row that accountChoices puts first.
  const std::optional<QString> id = accountId.isEmpty() ? std::nullopt : std::optional<QString>(accountId);
  if (storeKey == QLatin1String("google")) draft_.googleAccountId = id;
  else if (storeKey == QLatin1String("apple")) draft_.appleAccountId = id;
  emit formChanged();
}
void BuildAppWizardController::setListingLocale(const QString& code) {
  // Codes outside the offered list are dropped, so the draft never takes one from here that
  // listingLanguageName cannot name.
  if (!listingLanguageCodes().contains(code)) return;
  draft_.locale = code;
  emit formChanged();
}

// What the steps show -------------------------------------------------------

QString BuildAppWizardController::orientationKey() const { return QString::fromLatin1(keyView(draft_.orientation).data()); }
QString BuildAppWizardController::googleTrackKey() const { return QString::fromLatin1(keyView(draft_.googleTrack).data()); }
QString BuildAppWizardController::releaseStatusKey() const {
  return QString::fromLatin1(keyView(draft_.googleReleaseStatus).data());
}

// Takes the draft's language if it is offered, else the app's own, else English. A draft language
// outside the list is not shown but stays in the draft.
QString BuildAppWizardController::listingLocale() const {
  const QStringList codes = listingLanguageCodes();
  if (draft_.locale && codes.contains(*draft_.locale)) return *draft_.locale;
  const QString language = L10n::instance()->language();
  return codes.contains(language) ? language : QStringLiteral("en");
}

QString BuildAppWizardController::identifierNotice() const {
  const AppLocalizations& l10n = wizardCatalog();
  // The warning about a published identifier needs an existing app with at least one build;
  // otherwise the general help shows.
  if (!creating() && context_.controller && savedId_) {
    const auto app = context_.controller->app(*savedId_);
    if (app && app->lastBuild()) return l10n.storeBuildIdentifierPublished();
  }
  return l10n.storeBuildIdentifierHelp();
}

QString BuildAppWizardController::buildNumberInfo() const {
  if (creating()) return {};
  // Stands as the number when the controller does not know the app.
  qint64 number = 1;
  if (context_.controller && inputs_.appId)
    if (const auto app = context_.controller->app(*inputs_.appId)) number = app->nextBuildNumber();
  return wizardCatalog().storeBuildBuildNumberInfo(int(number));
}

QString BuildAppWizardController::iconAddress() const {
  if (!context_.controller || !savedId_) return {};
  const auto app = context_.controller->app(*savedId_);
  return app && app->iconUrl() ? *app->iconUrl() : QString();
}

// Picked bytes count at once, even before the controller's record carries an address for the icon.
bool BuildAppWizardController::hasIcon() const { return !iconBytes_.isEmpty() || !iconAddress().isEmpty(); }

QStringList BuildAppWizardController::swatches() const { return colorSwatches(); }

QVariantList BuildAppWizardController::listingLanguages() const {
  QVariantList list;
  for (const QString& code : listingLanguageCodes())
    list.append(QVariantMap{{QStringLiteral("code"), code}, {QStringLiteral("name"), listingLanguageName(code)}});
  return list;
}

bool BuildAppWizardController::hasChecklist() const {
  return savedId_ && context_.controller && context_.controller->checklist(*savedId_).has_value();
}

bool BuildAppWizardController::checking() const {
  return savedId_ && context_.controller && context_.controller->checking(*savedId_);
}

// Must agree with checklistSubtitle on the app's page: no list gives the intro, and only missing
// and error items are counted, each comparison adding 0 or 1.
QString BuildAppWizardController::checkSubtitle() const {
  const AppLocalizations& l10n = wizardCatalog();
  const auto list = savedId_ && context_.controller ? context_.controller->checklist(*savedId_) : std::nullopt;
  if (!list) return l10n.storeBuildChecklistIntro();
  int blocking = 0;
  for (const ChecklistItem& item : *list)
    blocking += item.status() == CheckStatus::missing || item.status() == CheckStatus::error;
  return blocking > 0 ? l10n.storeBuildChecklistBlocking(blocking) : l10n.storeBuildChecklistAllGood();
}

QString BuildAppWizardController::checkErrorText() const {
  // Once a checklist is loaded, a later failed check does not put its error over it.
  if (!savedId_ || !context_.controller || hasChecklist()) return {};
  if (const auto error = context_.controller->checkError(*savedId_))
    return buildApiErrorText(wizardCatalog(), *error);
  return {};
}

QVariantList BuildAppWizardController::accountChoices(const QString& storeKey) const {
  const AppLocalizations& l10n = wizardCatalog();
  // The row with the empty id comes first and is the only one when the store key is unknown or no
  // controller is set.
  QVariantList list{QVariantMap{{QStringLiteral("id"), QString()}, {QStringLiteral("text"), l10n.storeBuildNoAccountChosen()}}};
  const auto kind = fromKey<StoreKind>(storeKey);
  if (!kind || !context_.controller) return list;
  for (const StoreAccount& account : context_.controller->accountsOf(*kind)) {
    const QString status = account.status() == AccountStatus::ok        ? l10n.storeBuildAccountOk()
                           : account.status() == AccountStatus::invalid ? l10n.storeBuildAccountInvalid()
                                                                        : l10n.storeBuildAccountUnchecked();
    // An account without a label is listed under its id.
    const QString name = account.label().isEmpty() ? account.id() : account.label();
    list.append(QVariantMap{{QStringLiteral("id"), account.id()},
                            {QStringLiteral("text"), storebuild::namedLine(l10n, name, status)}});
  }
  return list;
}

QString BuildAppWizardController::chosenAccount(const QString& storeKey) const {
  const auto kind = fromKey<StoreKind>(storeKey);
  if (!kind || !context_.controller) return {};
  const std::optional<QString>& chosen = *kind == StoreKind::google ? draft_.googleAccountId : draft_.appleAccountId;
  if (!chosen) return {};
  // The draft's account is returned only if the store still lists it; otherwise the empty result
  // matches the "no account" row.
  for (const StoreAccount& account : context_.controller->accountsOf(*kind))
    if (account.id() == *chosen) return account.id();
  return {};
}

int BuildAppWizardController::lengthOf(const QString& text) const { return perceivedLength(text); }

// Rules ------------------------------------------------------------------

std::optional<QString> BuildAppWizardController::serverError(const char* field) const {
  // Holds the first message per field from the last refused save. It stays while the person types
  // and goes when the next save begins.
  const auto it = fieldErrors_.find(QString::fromLatin1(field));
  if (it == fieldErrors_.end()) return std::nullopt;
  return it->second;
}

// Local rules come before the server's message, so an old refusal does not hide a problem in the
// text as it stands now.
std::optional<QString> BuildAppWizardController::nameRule() const {
  const QString name = name_.trimmed();
  if (name.isEmpty()) return wizardCatalog().storeBuildNameRequired();
  if (name.size() > kMaxAppNameLength) return wizardCatalog().storeBuildTooLong(kMaxAppNameLength);
  return serverError("name");
}

std::optional<QString> BuildAppWizardController::androidIdRule() const {
  if (!draft_.buildAndroid) return std::nullopt;
  // When one identifier serves both stores, Apple's rule applies here as well: "com.my_shop" is
  // fine for Android alone but refused when shared.
  if (const auto problem = identifierProblem(androidPackage_, sharedId(), true))
    return identifierProblemText(wizardCatalog(), *problem);
  if (auto server = serverError("android_package")) return server;
  // The iOS field shows no errors while the identifier is shared, so the server's message about it
  // has to appear here.
  if (sharedId()) return serverError("ios_bundle_id");
  return std::nullopt;
}

std::optional<QString> BuildAppWizardController::iosIdRule() const {
  if (!draft_.buildIos) return std::nullopt;
  // Shared, this checks the Android text under both stores' rules. Separate, only Apple's apply,
  // so "com.new.shop" passes here although Android would refuse the part "new".
  const QString id = sharedId() ? androidPackage_ : iosBundleId_;
  if (const auto problem = identifierProblem(id, true, sharedId()))
    return identifierProblemText(wizardCatalog(), *problem);
  return serverError("ios_bundle_id");
}

std::optional<QString> BuildAppWizardController::versionRule() const {
  if (!isValidBuildVersion(version_)) return wizardCatalog().storeBuildVersionInvalid();
  return serverError("version_name");
}

// Errors stay hidden until next() finds the step invalid or a save is refused; moving to another
// step hides them again.
QString BuildAppWizardController::nameError() const { return showErrors_ ? nameRule().value_or(QString()) : QString(); }
QString BuildAppWizardController::androidIdError() const {
  return showErrors_ ? androidIdRule().value_or(QString()) : QString();
}
QString BuildAppWizardController::iosIdError() const {
  // With one identifier for both, its problems show under the Android field.
  if (sharedId()) return {};
  return showErrors_ ? iosIdRule().value_or(QString()) : QString();
}
QString BuildAppWizardController::versionError() const {
  return showErrors_ ? versionRule().value_or(QString()) : QString();
}

QString BuildAppWizardController::colorError(const QString& text) const {
  // Before errors are shown, only a text of full length is judged: "#12" is left alone as
  // unfinished, while "#12345G" is reported at once.
  if (!showErrors_ && text.size() != 7) return {};
  return isValidHexColor(text) ? QString() : wizardCatalog().storeBuildColorInvalid();
}

QString BuildAppWizardController::urlError(const QString& text) const {
  if (!showErrors_ || isValidListingUrl(text)) return {};
  return wizardCatalog().storeBuildUrlInvalid();
}

QString BuildAppWizardController::listingTitleError() const {
  // Unlike the rules above, the length limits report while typing, without waiting for
  // showErrors_.
  return lengthError(wizardCatalog(), listing_.title, kMaxListingTitle).value_or(QString());
}
QString BuildAppWizardController::listingShortError() const {
  return lengthError(wizardCatalog(), listing_.shortDescription, kMaxListingShort).value_or(QString());
}
QString BuildAppWizardController::listingFullError() const {
  return lengthError(wizardCatalog(), listing_.fullDescription, kMaxListingFull).value_or(QString());
}
QString BuildAppWizardController::listingKeywordsError() const {
  return lengthError(wizardCatalog(), listing_.keywords, kMaxListingKeywords).value_or(QString());
}

// Decides whether next() may leave the step. A condition added here needs a matching error getter,
// or the person is held back without seeing why.
bool BuildAppWizardController::valid(Step step) const {
  switch (step) {
    case Step::identity: {
      // The identifier rules without the server's messages: those are what
      // a new save is for.
      const QString name = name_.trimmed();
      if (name.isEmpty() || name.size() > kMaxAppNameLength || platformsError()) return false;
      // The flags must be the same as in androidIdRule and iosIdRule, so that this and the shown
      // errors agree.
      if (draft_.buildAndroid && identifierProblem(androidPackage_, sharedId(), true)) return false;
      if (draft_.buildIos && identifierProblem(sharedId() ? androidPackage_ : iosBundleId_, true, sharedId()))
        return false;
      return isValidBuildVersion(version_);
    }
    case Step::look: return isValidHexColor(themeColor_) && isValidHexColor(backgroundColor_);
    case Step::listing:
      // These are upper limits only, so a blank listing passes.
      return perceivedLength(listing_.title) <= kMaxListingTitle &&
             perceivedLength(listing_.shortDescription) <= kMaxListingShort &&
             perceivedLength(listing_.fullDescription) <= kMaxListingFull &&
             perceivedLength(listing_.keywords) <= kMaxListingKeywords && isValidListingUrl(listing_.supportUrl) &&
             isValidListingUrl(listing_.privacyUrl) && isValidListingUrl(listing_.marketingUrl);
    case Step::stores:
    case Step::key:
    case Step::check: return true;
  }
  return true;
}

// Navigation and saving --------------------------------------------------

void BuildAppWizardController::go(Step step) {
  step_ = step;
  // A step just entered should not open with errors; the next attempt to leave it brings them up.
  showErrors_ = false;
  visited_.insert(step);
  emit formChanged();
  // Every arrival through here starts a new check, so the list reflects the saves made on the way.
  if (step == Step::check) requestCheck();
}

void BuildAppWizardController::back() {
  // A running save decides the next step from step_, so the step must not move underneath it.
  if (saving_) return;
  const QList<Step> list = steps();
  const qsizetype at = list.indexOf(step_);
  if (at > 0) go(list[at - 1]);
}

void BuildAppWizardController::requestGo(Step step) {
  // The guarded way in for jumps; go itself tests nothing and relies on its callers.
  if (canGoTo(step)) go(step);
}

QCoro::Task<> BuildAppWizardController::next() {
  // Ignores a second tap while a save runs, which for a new app could otherwise register it twice.
  if (saving_ || !ready_) co_return;
  QPointer<BuildAppWizardController> self(this);
  const Step at = step_;
  if (!valid(at)) {
    showErrors_ = true;
    emit formChanged();
    co_return;
  }
  // The four form steps save before moving on; the key and check steps do not.
  if (at == Step::identity || at == Step::look || at == Step::stores || at == Step::listing) {
    auto saving = save();
    const bool saved = co_await std::move(saving);
    // After a refusal, save has already shown the reason and may have moved the wizard to the
    // identity step, so nothing more is done here.
    if (!self || !saved || !alive()) co_return;
  }
  // Read after the await because the platforms may have changed during the save. From the listing
  // step at index 3, the next one is the key step with Android and the check step without.
  const QList<Step> list = steps();
  const qsizetype index = list.indexOf(step_);
  if (index == list.size() - 1) {
    if (savedId_) emit finished(*savedId_, creating());
  } else {
    go(list[index + 1]);
  }
}

// The one place where typed texts enter the draft. It trims them, as the validators do, so what
// was judged is what gets sent.
void BuildAppWizardController::syncDraft() {
  draft_.name = name_.trimmed();
  draft_.androidPackage = androidPackage_.trimmed();
  // The Android text serves both stores only while Android is built; with Android off, the iOS
  // field's own text is used.
  draft_.iosBundleId = (draft_.buildAndroid && sameIdentifier_ ? androidPackage_ : iosBundleId_).trimmed();
  draft_.versionName = version_.trimmed();
  draft_.themeColor = themeColor_.trimmed().toUpper();
  draft_.backgroundColor = backgroundColor_.trimmed().toUpper();
  draft_.listing = BuildListing(listing_);
}

QCoro::Task<bool> BuildAppWizardController::save() {
  if (!context_.controller) co_return false;
  QPointer<BuildAppWizardController> self(this);
  syncDraft();
  saving_ = true;
  // Drops the previous refusal's messages, which would otherwise stay under fields the server may
  // now accept.
  fieldErrors_.clear();
  emit formChanged();
  try {
    // An empty savedId_ makes this a creation; afterwards the same call updates that app.
    auto call = context_.controller->saveApp(draft_, savedId_);
    const BuildApp saved = co_await std::move(call);
    // The app was saved even though the wizard is gone, hence true; next() tests its own pointer
    // before going on.
    if (!self) co_return true;
    // Must be kept at once, or the next step's save would create a second app.
    savedId_ = saved.id();
    checklist_->assign(context_.controller ? context_.controller->checklist(saved.id()).value_or(QList<ChecklistItem>())
                                           : QList<ChecklistItem>());
    saving_ = false;
    emit formChanged();
    co_return true;
  } catch (const ApiException& refused) {
    if (!self) co_return false;
    QString first;
    bool identity = false;
    // Keeps the first message of each field for its error text, and the very first one for the
    // notice. Fields without messages are skipped.
    for (const auto& [field, messages] : refused.fieldErrors()) {
      if (messages.isEmpty()) continue;
      fieldErrors_[field] = messages.first();
      if (first.isEmpty()) first = messages.first();
      identity = identity || isIdentityField(field);
    }
    showErrors_ = true;
    // Responses 401 and 419 raise no notice here. For others, a field's message is preferred to
    // the general text.
    if (refused.statusCode() != 401 && refused.statusCode() != 419)
      NoticeController::instance()->inform(first.isEmpty() ? buildApiErrorText(wizardCatalog(), refused) : first);
    // A save on the listing step can still be refused for, say, "version_name", whose field is on
    // the first page. step_ is set directly because go would clear showErrors_ and hide the
    // message.
    if (identity) {
      step_ = Step::identity;
      visited_.insert(step_);
    }
    saving_ = false;
    emit formChanged();
    co_return false;
  } catch (...) {
    // Any other exception goes on to the caller, but saving_ must be released first, or next() and
    // back() would stay blocked.
    if (self) {
      saving_ = false;
      emit formChanged();
    }
    throw;
  }
}

QCoro::Task<> BuildAppWizardController::runCheck() {
  if (!savedId_ || !context_.controller) co_return;
  // No member is used after the await, so a wizard closed during the check does no harm here.
  try {
    auto check = context_.controller->check(*savedId_);
    co_await std::move(check);
  } catch (const ApiException&) {
    // Kept by the controller as the app's check error; the card shows it.
  }
}

// Strings are taken by value: the caller's references may be gone when the coroutine resumes.
QCoro::Task<> BuildAppWizardController::checklistAction(QString itemKey, QString action) {
  if (!savedId_) co_return;
  QPointer<BuildAppWizardController> self(this);
  // Only actions that call the server are marked as running; the others change nothing in the form
  // at this point.
  if (checklistActionCallsServer(action)) {
    actionRunning_ = action;
    emit formChanged();
  }
  // A lambda coroutine reads its captures from the lambda object, which therefore has to outlive
  // the call; this one stays in the frame until the action has ended.
  auto toIdentity = [self]() -> QCoro::Task<> {
    if (self) self->go(Step::identity);
    co_return;
  };
  // A copy, so that setting the owner leaves the wizard's stored context unchanged.
  ChecklistContext context = context_;
  context.owner = this;
  const QString appId = *savedId_;
  auto run = runChecklistAction(context, appId, action, itemKey, toIdentity);
  try {
    co_await std::move(run);
  } catch (...) {
    if (self) {
      actionRunning_.reset();
      emit formChanged();
    }
    throw;
  }
  if (!self) co_return;
  // The action may have changed the app's accounts in the controller. The draft takes them over,
  // since the next save would otherwise send the old ones back.
  if (context_.controller) {
    if (const auto app = context_.controller->app(appId)) {
      draft_.googleAccountId = app->googleAccountId();
      draft_.appleAccountId = app->appleAccountId();
    }
  }
  actionRunning_.reset();
  emit formChanged();
}

QCoro::Task<> BuildAppWizardController::pickIcon() {
  // An icon belongs to a saved app, and one upload runs at a time.
  if (!savedId_ || uploadingIcon_) co_return;
  QPointer<BuildAppWizardController> self(this);
  uploadingIcon_ = true;
  emit formChanged();
  ChecklistContext context = context_;
  context.owner = this;
  auto upload = pickAndUploadIcon(context, *savedId_);
  std::optional<QByteArray> bytes;
  try {
    bytes = co_await std::move(upload);
  } catch (...) {
    // The flag is released before rethrowing; left set, it would refuse all later uploads.
    if (self) {
      uploadingIcon_ = false;
      emit formChanged();
    }
    throw;
  }
  if (!self) co_return;
  // Without bytes, the icon picked earlier stays.
  if (bytes) iconBytes_ = *bytes;
  uploadingIcon_ = false;
  emit formChanged();
}

// These plain void entry points start the coroutines and drop their tasks; each coroutine carries
// its own guards, so a call at the wrong moment simply ends early.
void BuildAppWizardController::requestNext() { next(); }
void BuildAppWizardController::requestPickIcon() { pickIcon(); }
void BuildAppWizardController::requestCheck() { runCheck(); }
void BuildAppWizardController::requestChecklistAction(const QString& itemKey, const QString& action) {
  checklistAction(itemKey, action);
}

}  // namespace tavro

#include "moc_build_app_wizard_controller.cpp"
