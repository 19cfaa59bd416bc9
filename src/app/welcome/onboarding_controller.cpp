/*
 * Drives onboarding as one step number, from the form through its submission to the tips.
 * prefill() fills the fields from the session's user, and the edit methods change them through
 * setters that signal only real changes. start() guards the submission and submitTask() performs
 * it: success leads to the first tip, a rejected name back to step 0, and other API errors to the
 * error box.
 */
#include "welcome/onboarding_controller.h"

#include <QRegularExpression>
#include <algorithm>

#include "api/account_api.h"
#include "api/api_client.h"
#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "l10n/languages.h"
#include "api/server_config.h"
#include "services/sign_in_texts.h"
#include "util/links.h"
#include "util/names.h"

namespace tavro {

namespace {
constexpr int kConfirmStep = 3;
// Steps 0 to 3 are the form and 4 to 6 the tips, so the first tip can be reached only through a
// successful submission.
constexpr int kFirstTip = 4;
constexpr int kLastTip = 6;
}  // namespace

QString firstWord(const QString& text) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return {};
  // Trimmed first, because a leading blank would make the first part empty: "  Anna Maria" gives
  // "Anna".
  return trimmed.split(blanks).first();
}

bool isGuestPlaceholderName(const QString& name) {
  // Built on the first call and kept, with one word per supported language, since the account may
  // have been created under another interface language.
  static const QStringList placeholders = [] {
    QStringList words;
    for (const QString& code : supportedLanguageCodes()) words << lookupAppLocalizations(QLocale(code))->guestName();
    return words;
  }();
  const QString trimmed = name.trimmed();
  return std::any_of(placeholders.begin(), placeholders.end(), [&](const QString& word) {
    return trimmed.compare(word, Qt::CaseInsensitive) == 0;
  });
}

OnboardingController::OnboardingController(QObject* parent) : QObject(parent) {
  if (L10n* l10n = L10n::instance()) {
    connect(l10n, &L10n::languageChanged, this, [this] {
      // The selected suggestion and the progress label are computed from translated texts, so
      // their signals are sent too although neither the domain nor the step has changed.
      emit languageChanged();
      emit domainChanged();
      emit stepChanged();
    });
  }
}

void OnboardingController::setSession(SessionController* session) {
  if (session_ == session) return;
  session_ = session;
  prefill();
  emit sessionChanged();
}

void OnboardingController::prefill() {
  const std::optional<User> user = session_ ? session_->user() : std::nullopt;
  const std::optional<QString> email = user ? std::optional<QString>(user->email()) : std::nullopt;
  QString name = user ? user->name().trimmed() : QString();
  if (looksLikeEmailName(name, email) || isGuestPlaceholderName(name)) name.clear();
  QString call = user ? user->displayName().value_or(QString()).trimmed() : QString();
  if (looksLikeEmailName(call, email) || isGuestPlaceholderName(call)) call.clear();
  // Recorded before the fallback below, so a suggested display name still follows the full name.
  // With "Anna Berg" and no display name, call becomes "Anna", and typing "Eva Berg" turns it into
  // "Eva"; a stored "Annie" would stay.
  callEdited_ = !call.isEmpty();
  if (call.isEmpty()) call = firstWord(name);
  name_ = name;
  emit nameChanged();
  setCall(call);
  setDomain(user ? user->occupation().value_or(QString()) : QString());
}

QString OnboardingController::selectedDomain() const {
  const QString trimmed = domain_.trimmed();
  // The match is exact and case-sensitive. The field holds the label itself, so after a language
  // change a chosen suggestion may no longer match and then counts as free text.
  return domainLabels().contains(trimmed) ? trimmed : QString();
}

QStringList OnboardingController::domainLabels() const {
  const AppLocalizations& l = AppLocalizations::of();
  return {l.onboardingDomainSoftware(), l.onboardingDomainDesign(),  l.onboardingDomainMarketing(),
          l.onboardingDomainEducation(), l.onboardingDomainHealth(), l.onboardingDomainFinance(),
          l.onboardingDomainLaw(),       l.onboardingDomainBusiness(), l.onboardingDomainStudies(),
          l.onboardingDomainWriting()};
}

QString OnboardingController::progressLabel() const {
  // Steps count from 0, so step 0 reads as 1 of 4 and step 3 as 4 of 4.
  return step_ < kFirstTip ? AppLocalizations::of().onboardingStepOf(step_ + 1, 4) : QString();
}

void OnboardingController::setAgeConfirmed(bool value) {
  // Ignored during a submission, so the boxes keep showing what was sent; the next two setters do
  // the same.
  if (busy_ || ageConfirmed_ == value) return;
  ageConfirmed_ = value;
  emit ageConfirmedChanged();
}

void OnboardingController::setTermsAccepted(bool value) {
  if (busy_ || termsAccepted_ == value) return;
  termsAccepted_ = value;
  emit termsAcceptedChanged();
}

void OnboardingController::setMarketingOptIn(bool value) {
  if (busy_ || marketingOptIn_ == value) return;
  marketingOptIn_ = value;
  emit marketingOptInChanged();
}

void OnboardingController::editName(const QString& text) {
  if (name_ != text) {
    name_ = text;
    emit nameChanged();
  }
  if (!callEdited_) setCall(firstWord(name_));
  // Any edit drops the service's message, which was about the name as submitted.
  setNameError(QString());
}

void OnboardingController::editCall(const QString& text) {
  // Stays set even if the field is emptied, so later changes of the full name do not fill it
  // again.
  callEdited_ = true;
  setCall(text);
}

void OnboardingController::editDomain(const QString& text) { setDomain(text); }

void OnboardingController::toggleDomain(const QString& label) {
  setDomain(selectedDomain() == label ? QString() : label);
}

void OnboardingController::setCall(const QString& text) {
  if (call_ == text) return;
  call_ = text;
  emit callChanged();
}

void OnboardingController::setDomain(const QString& text) {
  if (domain_ == text) return;
  domain_ = text;
  emit domainChanged();
}

void OnboardingController::setError(const QString& text) {
  if (error_ == text) return;
  error_ = text;
  emit errorChanged();
}

void OnboardingController::setNameError(const QString& text) {
  if (nameError_ == text) return;
  nameError_ = text;
  emit nameErrorChanged();
}

void OnboardingController::setBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  emit busyChanged();
}

void OnboardingController::goTo(int step) {
  emit unfocusRequested();
  // Compared before step_ is overwritten. Both values share stepChanged, which goes out last so
  // that listeners see them together.
  forward_ = step_ < step;
  step_ = step;
  setError(QString());
  emit stepChanged();
}

void OnboardingController::next() {
  switch (step_) {
    case 0:
      // The full name is the only field that must be filled in to go on; display name and field of
      // work may stay empty.
      if (!name_.trimmed().isEmpty()) goTo(1);
      break;
    case 1:
    case 2:
      goTo(step_ + 1);
      break;
    case kConfirmStep:
      start();
      break;
    case kLastTip:
      finish();
      break;
    default:
      goTo(step_ + 1);
  }
}

void OnboardingController::back() {
  // The tips are excluded: by then the form has been submitted, and going back from step 4 would
  // reopen it.
  if (step_ >= 1 && step_ <= kConfirmStep) goTo(step_ - 1);
}

void OnboardingController::skip() {
  // Steps 0, 1 and 3 cannot be skipped, so the call does nothing there.
  if (step_ == 2) {
    setDomain(QString());
    goTo(kConfirmStep);
  } else if (step_ >= kFirstTip) {
    finish();
  }
}

void OnboardingController::finish() {
  if (session_) session_->finishOnboarding();
}

void OnboardingController::start() {
  if (step_ != kConfirmStep || !ageConfirmed_ || !termsAccepted_ || busy_ || !session_) return;
  // Set before the task starts, so a second tap fails the check above and cannot submit twice.
  setBusy(true);
  setError(QString());
  (void)submitTask();
}

QCoro::Task<> OnboardingController::submitTask() {
  QPointer<OnboardingController> self(this);
  // Taken before the await, so an error is worded in the language in use at submission even if it
  // changes meanwhile.
  const QString language = AppLocalizations::of().localeName();
  const QString domain = domain_.trimmed();
  OnboardingArgs args{.acceptTerms = termsAccepted_,
                      .confirmAge = ageConfirmed_,
                      .displayName = call_.trimmed(),
                      .marketingOptIn = marketingOptIn_,
                      .name = name_.trimmed(),
                      .occupation = domain.isEmpty() ? std::nullopt : std::optional<QString>(domain)};
  try {
    QCoro::Task<> submitting = session_->completeOnboarding(std::move(args));
    co_await std::move(submitting);
    if (self) self->goTo(kFirstTip);
  } catch (const ApiException& error) {
    if (self) {
      // A name error belongs to the first step, so the form returns there with the message beside
      // the field. The step is set directly instead of through goTo(), so no unfocusRequested is
      // sent.
      if (const std::optional<QString> message = error.fieldError(QStringLiteral("name"))) {
        self->setNameError(*message);
        self->forward_ = false;
        self->step_ = 0;
        emit self->stepChanged();
      } else {
        // The catalog of the screen when the submission started.
        const auto catalog = lookupAppLocalizations(QLocale(language));
        self->setError(error.message(catalog ? *catalog : AppLocalizations::of()));
      }
    }
  }
  if (self) self->setBusy(false);
}

void OnboardingController::openLegal(const QString& tag) {
  QString base;
  // The configured server takes precedence over the session's API address. If no page results for
  // the tag, nothing is opened.
  if (ServerConfig* config = ServerConfig::instance())
    base = config->url();
  else if (session_)
    base = session_->api().baseUrl();
  const QUrl page = legalPage(tag, base);
  if (!page.isEmpty()) (void)openLegalTask(page);
}

QCoro::Task<> OnboardingController::openLegalTask(QUrl page) {
  QPointer<OnboardingController> self(this);
  const UrlOpener opener = urlOpener;
  QCoro::Task<bool> opening = opener(page);
  const bool opened = co_await std::move(opening);
  // The error box is shared with the submission, so the next step change clears this message too.
  if (!opened && self) self->setError(AppLocalizations::of().linkOpenFailed(page.toString()));
}

}  // namespace tavro

#include "moc_onboarding_controller.cpp"
