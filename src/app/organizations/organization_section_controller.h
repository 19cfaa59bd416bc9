#pragma once
// The organization page of the settings window: owns one
// OrganizationController and one BillingController while it is shown, says
// what the page shows (guest notice, loading, load failure, the pitch or the
// creation form for a person without organization, the organization), runs
// the creation form's submit with its errors, and the leave action.

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include "organizations/organization_controller.h"
#include "services/settings_drafts.h"
#include "usage/billing_controller.h"
#include "chat/chat_controller.h"
#include "services/session_controller.h"

namespace tavro {


class OrganizationSectionController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_MOC_INCLUDE("chat/chat_controller.h")
  Q_MOC_INCLUDE("services/session_controller.h")

  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)
  /// Where the page's forms keep what was typed and not sent (the settings window's).
  Q_PROPERTY(tavro::SettingsDrafts* drafts READ drafts WRITE setDrafts NOTIFY draftsChanged)
  /// What the page shows.
  Q_PROPERTY(tavro::OrganizationSectionController::Page page READ page NOTIFY pageChanged)
  /// The page for QML: "guest", "loading", "failed", "pitch", "form", "organization".
  Q_PROPERTY(QString pageName READ pageName NOTIFY pageChanged)
  /// The load failure, worded; empty without one.
  Q_PROPERTY(QString errorText READ errorText NOTIFY pageChanged)
  /// Organizations are not offered: the pitch says so and the form cannot open.
  Q_PROPERTY(bool unavailable READ unavailable NOTIFY pageChanged)
  /// The organization's name as shown (isolated, controls visible), once there is one.
  Q_PROPERTY(QString organizationName READ organizationName NOTIFY pageChanged)
  Q_PROPERTY(int minSeats READ minSeats CONSTANT)
  /// The key of the running action; empty when none.
  Q_PROPERTY(QString busy READ busy NOTIFY busyChanged)
  /// The creation form's errors; empty when none.
  Q_PROPERTY(QString nameError READ nameError NOTIFY formErrorsChanged)
  Q_PROPERTY(QString seatsError READ seatsError NOTIFY formErrorsChanged)
  Q_PROPERTY(QString formError READ formError NOTIFY formErrorsChanged)

 public:
  /// `pitch` and `form` are the two faces of a person without organization.
  enum class Page { guest, loading, failed, pitch, form, organization };
  Q_ENUM(Page)

  explicit OrganizationSectionController(QObject* parent = nullptr);
  ~OrganizationSectionController() override;

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);
  SettingsDrafts* drafts() const { return drafts_; }
  void setDrafts(SettingsDrafts* drafts) {
    if (drafts_ == drafts) return;
    drafts_ = drafts;
    emit draftsChanged();
  }

  /// Where the page reads from and asks; QML sets `session` and `chat` instead.
  struct Sources {
    ApiClient* api = nullptr;
    std::function<bool()> guest;
    /// Refreshes the account, the usage and the projects after a change.
    std::function<QCoro::Task<>()> changed;
    /// The signed-in person's user id.
    std::function<QString()> viewerId;
  };
  void start(Sources sources);

  Page page() const { return page_; }
  QString pageName() const;
  QString errorText() const;
  bool unavailable() const { return org_ && org_->unavailable(); }
  QString organizationName() const;
  int minSeats() const;
  QString busy() const { return org_ ? org_->busy().value_or(QString()) : QString(); }
  QString nameError() const { return nameError_; }
  QString seatsError() const { return seatsError_; }
  QString formError() const { return formError_; }
  OrganizationController* organization() const { return org_; }
  /// The signed-in person's user id; empty when unknown.
  QString viewerId() const { return sources_.viewerId ? sources_.viewerId() : QString(); }
  /// A failed action's snack: nothing for 401 and 419.
  void fail(const ApiException& failure);
  BillingController* billing() const { return billing_; }
  bool creating() const { return creating_; }

  /// Starts the page from `session` and `chat`; once, when the page is made.
  Q_INVOKABLE void begin();
  Q_INVOKABLE void retry();
  /// The pitch's button; nothing while organizations are unavailable.
  Q_INVOKABLE void openForm();
  Q_INVOKABLE void cancelForm();
  /// The form's submit: local checks, then the creation.
  Q_INVOKABLE void submit(const QString& name, int seats);
  /// The form passes its own checks and no creation runs: Enter submits only then.
  Q_INVOKABLE bool canSubmit(const QString& name, int seats) const;
  QCoro::Task<> submitTask(QString name, int seats);
  /// After the confirmation: leaves, then tells the outcome in a snack.
  Q_INVOKABLE void leave();
  QCoro::Task<> leaveTask();

 signals:
  void sessionChanged();
  void chatChanged();
  void draftsChanged();
  void pageChanged();
  void busyChanged();
  void formErrorsChanged();
  /// The signed-in account changed: the console's own row follows.
  void viewerChanged();

 private:
  void rebuild();
  void setFormErrors(QString name, QString seats, QString form);

  QPointer<SessionController> session_;
  QPointer<ChatController> chat_;
  QPointer<SettingsDrafts> drafts_;
  Sources sources_;
  QPointer<OrganizationController> org_;
  QPointer<BillingController> billing_;
  bool creating_ = false;
  Page page_ = Page::loading;
  QString nameError_, seatsError_, formError_;
};

}  // namespace tavro
