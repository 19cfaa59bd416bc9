#pragma once
// One invitation sheet: reads what the link's token leads to, accepts it,
// and words every state of the sheet (the preview, why it cannot be used,
// what an acceptance failure offers). Made by the invitation gate for each
// sheet it opens and deleted after the sheet closed.

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

#include "api/api_exception.h"
#include "organizations/organization_records.h"
#include "util/shown_names.h"

namespace tavro {

class ApiClient;

class InvitationSheetController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the invitation gate")

  Q_PROPERTY(tavro::InvitationSheetController::Step step READ step NOTIFY stepChanged)
  /// The step for QML: "loading", "preview", "accepting", "joined".
  Q_PROPERTY(QString stepName READ stepName NOTIFY stepChanged)
  /// The preview failed in a way that is not worded: the title, the failure and a retry.
  Q_PROPERTY(bool failedView READ failedView NOTIFY viewChanged)
  Q_PROPERTY(QString failedText READ failedText NOTIFY viewChanged)
  /// The organization's name; empty without preview.
  Q_PROPERTY(QString organizationName READ organizationName NOTIFY viewChanged)
  /// The plan pill; empty without preview.
  Q_PROPERTY(QString planLabel READ planLabel NOTIFY viewChanged)
  Q_PROPERTY(QString title READ title NOTIFY viewChanged)
  /// Who invites to what; empty without preview.
  Q_PROPERTY(QString inviteLine READ inviteLine NOTIFY viewChanged)
  /// The facts' lines, each empty when not shown.
  Q_PROPERTY(QString planLine READ planLine NOTIFY viewChanged)
  Q_PROPERTY(QString emailLine READ emailLine NOTIFY viewChanged)
  Q_PROPERTY(QString expiresLine READ expiresLine NOTIFY viewChanged)
  /// The sign-in prompt, shown plain; empty when a notice or nothing shows.
  Q_PROPERTY(QString prompt READ prompt NOTIFY viewChanged)
  /// Why it cannot be used or why accepting failed, in a highlighted box.
  Q_PROPERTY(QString notice READ notice NOTIFY viewChanged)
  Q_PROPERTY(tavro::InvitationSheetController::Primary primary READ primary NOTIFY viewChanged)
  /// The primary button for QML: "none", "switchAccount", "openOrganization", "signIn", "accept".
  Q_PROPERTY(QString primaryName READ primaryName NOTIFY viewChanged)
  Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY viewChanged)
  Q_PROPERTY(bool blocked READ blocked NOTIFY viewChanged)
  /// The standard close label when blocked, "Later" otherwise.
  Q_PROPERTY(QString secondaryLabel READ secondaryLabel NOTIFY viewChanged)
  Q_PROPERTY(QString welcomeTitle READ welcomeTitle NOTIFY viewChanged)
  Q_PROPERTY(QString welcomeBody READ welcomeBody NOTIFY viewChanged)
  Q_PROPERTY(bool canOpenOrganization READ canOpenOrganization CONSTANT)

 public:
  enum class Step { loading, preview, accepting, joined };
  Q_ENUM(Step)
  /// What the full-width button does: nothing, the acceptance error's
  /// action, sign in, accept.
  enum class Primary { none, switchAccount, openOrganization, signIn, accept };
  Q_ENUM(Primary)

  using OnJoined = std::function<QCoro::Task<>()>;

  InvitationSheetController(ApiClient& api, QString token, bool signedIn, bool canOpenOrganization,
                            OnJoined onJoined, QObject* parent = nullptr);

  Step step() const { return step_; }
  QString stepName() const;
  QString primaryName() const;
  const QString& token() const { return token_; }
  bool signedIn() const { return signedIn_; }
  bool canOpenOrganization() const { return canOpenOrganization_; }
  const std::optional<InvitationPreview>& preview() const { return preview_; }

  bool failedView() const;
  QString failedText() const;
  QString organizationName() const { return preview_ ? isolatedName(preview_->organizationName()) : QString(); }
  QString planLabel() const;
  QString title() const;
  QString inviteLine() const;
  QString planLine() const;
  QString emailLine() const;
  QString expiresLine() const;
  QString prompt() const;
  QString notice() const;
  Primary primary() const;
  QString primaryLabel() const;
  QString secondaryLabel() const;
  QString welcomeTitle() const;
  QString welcomeBody() const;

  /// Why the invitation cannot be used; nothing when it can.
  std::optional<QString> unusable() const;
  /// The acceptance failure's text; nothing without one.
  std::optional<QString> acceptErrorText() const;
  /// Unusable, or refused for a reason trying again cannot mend.
  bool blocked() const;

  /// Reads the preview (also the retry).
  Q_INVOKABLE void load();
  Q_INVOKABLE void accept();
  QCoro::Task<> loadTask();
  QCoro::Task<> acceptTask();

 signals:
  void stepChanged();
  void viewChanged();

 private:
  void setStep(Step step);

  ApiClient& api_;
  QString token_;
  bool signedIn_;
  bool canOpenOrganization_;
  OnJoined onJoined_;
  Step step_ = Step::loading;
  std::optional<InvitationPreview> preview_;
  std::optional<ApiException> loadError_;
  std::optional<ApiException> acceptError_;
};

}  // namespace tavro
