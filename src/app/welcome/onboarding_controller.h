#pragma once
// The state of onboarding: four form steps (full name, display name, field
// of work, confirmations), one submission, then three tips. The display name
// follows the full name's first word until the person types in it. The
// fields start from the account's names, never from a guest's placeholder.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QStringList>

#include "services/session_controller.h"

namespace tavro {

/// The first word of a text: trimmed, split on white space; empty for none.
QString firstWord(const QString& text);

/// True when the trimmed text is the name a guest account carries, "Guest" in
/// any of the interface's languages and in any case: an account that began as
/// a guest keeps it until the person gives a name.
bool isGuestPlaceholderName(const QString& name);

class OnboardingController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The session; setting it prefills the fields from the account.
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// 0 full name, 1 display name, 2 field of work, 3 confirmations, 4 to 6 the tips.
  Q_PROPERTY(int step READ step NOTIFY stepChanged)
  /// The last step change went to a higher step.
  Q_PROPERTY(bool forward READ forward NOTIFY stepChanged)
  Q_PROPERTY(QString name READ name NOTIFY nameChanged)
  Q_PROPERTY(QString call READ call NOTIFY callChanged)
  Q_PROPERTY(QString domain READ domain NOTIFY domainChanged)
  /// The suggestion whose label equals the trimmed field of work, or empty.
  Q_PROPERTY(QString selectedDomain READ selectedDomain NOTIFY domainChanged)
  /// The ten suggestions' labels in the interface language.
  Q_PROPERTY(QStringList domainLabels READ domainLabels NOTIFY languageChanged)
  Q_PROPERTY(bool ageConfirmed READ ageConfirmed WRITE setAgeConfirmed NOTIFY ageConfirmedChanged)
  Q_PROPERTY(bool termsAccepted READ termsAccepted WRITE setTermsAccepted NOTIFY termsAcceptedChanged)
  Q_PROPERTY(bool marketingOptIn READ marketingOptIn WRITE setMarketingOptIn NOTIFY marketingOptInChanged)
  /// The submission is in flight.
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  /// The error box of the confirmations step, empty when none.
  Q_PROPERTY(QString error READ error NOTIFY errorChanged)
  /// The service's message for the full name, empty when none.
  Q_PROPERTY(QString nameError READ nameError NOTIFY nameErrorChanged)
  /// "Step n of 4" on the form steps.
  Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY stepChanged)

 public:
  explicit OnboardingController(QObject* parent = nullptr);

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  int step() const { return step_; }
  bool forward() const { return forward_; }
  QString name() const { return name_; }
  QString call() const { return call_; }
  QString domain() const { return domain_; }
  QString selectedDomain() const;
  QStringList domainLabels() const;
  bool ageConfirmed() const { return ageConfirmed_; }
  void setAgeConfirmed(bool value);
  bool termsAccepted() const { return termsAccepted_; }
  void setTermsAccepted(bool value);
  bool marketingOptIn() const { return marketingOptIn_; }
  void setMarketingOptIn(bool value);
  bool busy() const { return busy_; }
  QString error() const { return error_; }
  QString nameError() const { return nameError_; }
  QString progressLabel() const;

  /// The person typed in a field.
  Q_INVOKABLE void editName(const QString& text);
  Q_INVOKABLE void editCall(const QString& text);
  Q_INVOKABLE void editDomain(const QString& text);
  /// A suggestion tapped: its label, or an empty field when it was selected.
  Q_INVOKABLE void toggleDomain(const QString& label);

  /// The step's main button (Continue, Get started, Next, Start chatting).
  Q_INVOKABLE void next();
  /// Back (top bar or system): one step back on steps 1 to 3, else nothing;
  /// the top bar hides its button while busy, a system back still goes.
  Q_INVOKABLE void back();
  /// Skip: on the field of work, empties it and goes on; on the tips, finishes.
  Q_INVOKABLE void skip();
  /// Submits the form; only with both required boxes ticked, one at a time.
  Q_INVOKABLE void start();
  /// Opens a legal page ("terms", "aup", "privacy"); a failure shows in the error box.
  Q_INVOKABLE void openLegal(const QString& tag);

 signals:
  void sessionChanged();
  void stepChanged();
  void nameChanged();
  void callChanged();
  void domainChanged();
  void languageChanged();
  void ageConfirmedChanged();
  void termsAcceptedChanged();
  void marketingOptInChanged();
  void busyChanged();
  void errorChanged();
  void nameErrorChanged();
  /// The keyboard focus leaves the fields before a step change.
  void unfocusRequested();

 private:
  QCoro::Task<> submitTask();
  QCoro::Task<> openLegalTask(QUrl page);
  void prefill();
  void goTo(int step);
  void finish();
  void setCall(const QString& text);
  void setDomain(const QString& text);
  void setError(const QString& text);
  void setNameError(const QString& text);
  void setBusy(bool busy);

  QPointer<SessionController> session_;
  int step_ = 0;
  bool forward_ = true;
  QString name_;
  QString call_;
  QString domain_;
  bool callEdited_ = false;
  bool ageConfirmed_ = false;
  bool termsAccepted_ = false;
  bool marketingOptIn_ = false;
  bool busy_ = false;
  QString error_;
  QString nameError_;
};

}  // namespace tavro
