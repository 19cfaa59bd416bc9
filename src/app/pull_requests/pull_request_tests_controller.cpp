/*
 * Keeps a copy of a pull request's test result and derives its texts, tone and icon from that copy
 * on each read. The result arrives through setDetails, which also follows cardChanged, or straight
 * through setTests.
 */
#include "pull_requests/pull_request_tests_controller.h"

#include "l10n/l10n.h"

namespace tavro {

namespace {

const AppLocalizations* testsCatalog() { return L10n::instance() ? L10n::instance()->l10n() : nullptr; }

}  // namespace

PullRequestTestsController::PullRequestTestsController(QObject* parent) : QObject(parent) {
  if (L10n* scope = L10n::instance())
    connect(scope, &L10n::languageChanged, this, [this] {
      emit textsChanged();
      // Nothing was folded here: outputToggleText is announced by this signal, and its wording
      // depends on the language.
      emit outputShownChanged();
    });
}

void PullRequestTestsController::setDetails(PullRequestDetailsController* details) {
  if (details == details_) return;
  // The lambda below reads details_, not the sender, so a connection left on the former object
  // would act on the new one, or on null.
  if (details_) disconnect(details_, nullptr, this, nullptr);
  details_ = details;
  if (details_)
    connect(details_, &PullRequestDetailsController::cardChanged, this, [this] { setTests(details_->tests()); });
  emit detailsChanged();
  setTests(details_ ? details_->tests() : PullRequestTests());
}

void PullRequestTestsController::setTests(const PullRequestTests& tests) {
  if (tests == tests_) return;
  tests_ = tests;
  emit testsChanged();
  emit textsChanged();
}

QString PullRequestTestsController::statusLabel() const {
  const AppLocalizations* l10n = testsCatalog();
  return l10n ? pullRequestTestsStatusLabel(*l10n, tests_) : QString();
}

QString PullRequestTestsController::countsLine() const {
  const AppLocalizations* l10n = testsCatalog();
  return l10n ? pullRequestTestsCounts(*l10n, tests_) : QString();
}

QString PullRequestTestsController::reasonText() const {
  const AppLocalizations* l10n = testsCatalog();
  // The status is checked first because pullRequestTestsReason answers with the sandbox text even
  // when no reason is given, which a passed run must not show.
  if (!l10n || tests_.status() != QLatin1String("error")) return {};
  return pullRequestTestsReason(*l10n, tests_.reason());
}

QString PullRequestTestsController::outputToggleText() const {
  const AppLocalizations* l10n = testsCatalog();
  if (!l10n) return {};
  return outputShown_ ? l10n->pullRequestTestsHideOutput() : l10n->pullRequestTestsShowOutput();
}

void PullRequestTestsController::toggleOutput() {
  outputShown_ = !outputShown_;
  emit outputShownChanged();
}

}  // namespace tavro

#include "moc_pull_request_tests_controller.cpp"
